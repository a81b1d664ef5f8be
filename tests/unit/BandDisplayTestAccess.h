#pragma once

#include "editor/BandDisplay.h"

#include <vector>

// Gives tests a view of the display's analyser state and message clock.
struct BandDisplayTestAccess
{
    static auto& inputSpectrum (BandDisplay& d) { return d.inputSpectrum; }
    static auto& outputSpectrum (BandDisplay& d) { return d.outputSpectrum; }
    static auto& bandPower (BandDisplay& d) { return d.bandPower; }
    static auto& messageTime (BandDisplay& d) { return d.messageTime; }

    // The analysis window's values, read by windowing a block of ones.
    static std::vector<float> windowValues (BandDisplay& d)
    {
        std::vector<float> values ((size_t) BandDisplay::fftSize, 1.0f);
        d.window.multiplyWithWindowingTable (values.data(), values.size());
        return values;
    }
};
