#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <utility>

// krumb-editor-shot's command line.
struct ShotOptions
{
    juce::File output;
    juce::File bundle;
    std::optional<double> scale; // unset: the editor opens at the scale the plug-in holds
    std::optional<double> contentScale; // the scale a host hands the editor on top of the desktop's
    std::optional<std::pair<int, int>> resizeTo; // the width and height a host then asks of the editor, as by its window's corner
    bool play = false; // the demo loop runs through the plug-in while the editor is open
    std::optional<juce::File> holdUntil; // the window stays open until this file exists
    std::optional<std::pair<int, int>> windowSize; // the window manager resizes the window to this
    std::optional<juce::File> lv2Bundle; // set: the LV2 bundle's editor instead of the VST3's
    std::optional<juce::File> keysTo; // the keys the host window receives are written here
    std::optional<juce::File> portsTo; // with lv2Bundle: the port writes and touches the editor sends the host are written here
    std::optional<std::pair<int, float>> portEvent; // with lv2Bundle: once the window shows, the host gives the editor this port's new value
    bool help = false;

    struct Parsed;
    static Parsed parse (const juce::StringArray& args);

    static const char* const usage;
};

struct ShotOptions::Parsed
{
    ShotOptions options;
    juce::String error; // one line; empty when the command line is usable
};
