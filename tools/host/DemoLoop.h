#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// A short synthetic drum loop (kick, snare and hi-hats), so the plug-in can be heard without an
// audio file at hand.
namespace DemoLoop
{
    inline constexpr double sampleRate = 48000.0;
    inline constexpr double tempo = 120.0;
    inline constexpr int bars = 4;

    // Stereo, at sampleRate: bars of 4/4 at tempo, the same every time.
    juce::AudioBuffer<float> make();
}
