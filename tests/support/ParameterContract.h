#pragma once

#include <array>
#include <cstddef>

// The nine parameters as the plug-in documents them to hosts and users, written out by hand and
// never taken from the plug-in's own table, so that every layer (the processor, the VST3 bundle
// as a host sees it, the LV2 description, the state chunk) is checked against the same contract.
struct ParameterContractRow
{
    const char* id;
    const char* name;        // as the host shows it
    double minimum, maximum; // real values; gain in dB
    double step;
    double defaultValue;     // real value
    const char* defaultText; // the host's text for the default
    bool isSwitch;           // the on/off bypass; the others are continuous

    // Where the default lies between the limits, as the host's 0-to-1 value.
    constexpr double defaultNormalised() const { return (defaultValue - minimum) / (maximum - minimum); }
};

namespace ParameterContract
{
    // In the host's parameter order.
    inline constexpr std::array<ParameterContractRow, 9> rows {{
        { "twist",   "Twist",     0.0,  1.0, 0.0001, 0.5,  "0.5000", false },
        { "repeat",  "Repeat",    0.0,  1.0, 0.0001, 0.5,  "0.5000", false },
        { "pitch",   "Pitch",     0.0,  1.0, 0.0001, 0.5,  "0.5000", false },
        { "reverse", "Reverse",   0.0,  1.0, 0.0001, 0.3,  "0.3000", false },
        { "growl",   "Growl",     0.0,  1.0, 0.0001, 0.3,  "0.3000", false },
        { "air",     "Air",       0.0,  1.0, 0.0001, 0.25, "0.2500", false },
        { "mix",     "Mix",       0.0,  1.0, 0.0001, 1.0,  "1.0000", false },
        { "gain",    "Output",  -24.0, 12.0, 0.1,    0.0,  "0.0",    false },
        { "bypass",  "Bypass",    0.0,  1.0, 1.0,    0.0,  "Off",    true  },
    }};

    // The first eight are the sound parameters that presets and the baseline hold.
    inline constexpr std::size_t soundCount = 8;
    inline constexpr const ParameterContractRow& bypass = rows[8];
}
