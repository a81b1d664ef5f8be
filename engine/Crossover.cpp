#include "core/QuorProcessor.h"
