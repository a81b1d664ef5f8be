#pragma once

#include <atomic>

// Raises a published peak to the larger of its value and newPeak in one atomic step, so that an editor taking
// the peak with an exchange against 0 in between never has its reset undone, nor misses a later peak.
inline void raisePeak (std::atomic<float>& peak, float newPeak) noexcept
{
    auto stored = peak.load();

    while (stored < newPeak && ! peak.compare_exchange_weak (stored, newPeak))
    {
    }
}
