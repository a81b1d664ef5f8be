#include "engine/Saturation.h"
