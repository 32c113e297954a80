#include "editor/KnobTable.h"

#include "processor/ParameterIds.h"
#include "ui/Palette.h"

#include <algorithm>

namespace Readouts
{
    // Halves go to the even neighbour (roundToInt), so 0.125 reads "12 %".
    const ReadoutFormat percent {
        [] (double value) { return juce::String (juce::roundToInt (value * 100.0)) + " %"; },
        [] (const juce::String& text) { return text.getDoubleValue() / 100.0; },
        0.01, 0.1
    };

    const ReadoutFormat decibels {
        [] (double value) { return juce::String (value, 1) + " dB"; },
        [] (const juce::String& text) { return text.getDoubleValue(); },
        0.5, 3.0
    };
}

namespace Knobs
{
    using namespace ParameterIds;
    using Readouts::percent, Readouts::decibels;

    const std::array<KnobInfo, Parameters::numSound> table {{
        { twist,   "TWIST",   Palette::orange, percent,  KnobRow::upper, "Overall glitch intensity" },
        { repeat,  "REPEAT",  Palette::orange, percent,  KnobRow::upper, "How many times each slice repeats" },
        { pitch,   "PITCH",   Palette::cyan,   percent,  KnobRow::upper, "How often slices play an octave down, a fifth up or an octave up" },
        { reverse, "REVERSE", Palette::cyan,   percent,  KnobRow::upper, "How often slices play backwards" },
        { growl,   "GROWL",   Palette::orange, percent,  KnobRow::upper, "How hard the slices are driven" },
        { air,     "AIR",     Palette::cyan,   percent,  KnobRow::upper, "How much high-passed input is added" },
        { mix,     "MIX",     Palette::text,   percent,  KnobRow::lower, "Balance of the dry and the glitched sound" },
        { gain,    "OUT",     Palette::text,   decibels, KnobRow::lower, "Output level" },
    }};

    int countIn (KnobRow row)
    {
        return (int) std::count_if (table.begin(), table.end(), [row] (const KnobInfo& k) { return k.row == row; });
    }
}

juce::String KnobInfo::spokenName() const
{
    const juce::String name (label);
    return name.substring (0, 1) + name.substring (1).toLowerCase();
}
