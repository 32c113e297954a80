#pragma once

#include "processor/ParameterTable.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

// How a knob's value is written in its readout and for screen readers, and how far one key
// press moves it.
struct ReadoutFormat
{
    juce::String (*text) (double value);
    double (*valueOf) (const juce::String& text); // reads text as written by text()
    double smallStep; // arrow keys
    double largeStep; // Page Up and Page Down
};

namespace Readouts
{
    extern const ReadoutFormat percent;  // 0..1 shown as "50 %"
    extern const ReadoutFormat decibels; // shown as "-6.0 dB"
}

// Where a knob stands: in the section panel's rows of three, or in the lower panel's columns.
enum class KnobRow { upper, lower };

// One row per knob: one per sound parameter, in the parameter table's order, which is also the
// knobs' set-up order and their reading order within each row.
struct KnobInfo
{
    const char* paramID;
    const char* label;       // the name drawn above the knob
    juce::Colour fill;       // its value arc and pointer
    const ReadoutFormat& readout;
    KnobRow row;
    const char* description; // one line for screen readers

    // The label as a word ("TWIST" becomes "Twist"): the knob's accessible name.
    juce::String spokenName() const;
};

namespace Knobs
{
    extern const std::array<KnobInfo, Parameters::numSound> table;

    // How many knobs stand in a row.
    int countIn (KnobRow row);
}
