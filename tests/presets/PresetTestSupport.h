#pragma once

#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/ParameterContract.h"
#include "support/ProcessorSnapshot.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

// Real values of the eight sound parameters, in the order twist, repeat, pitch, reverse,
// growl, air, mix, gain (dB).
using SoundValues = std::array<float, ParameterContract::soundCount>;

inline constexpr SoundValues defaultSoundValues = []
{
    SoundValues values {};
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = (float) ParameterContract::rows[i].defaultValue;
    return values;
}();

// Snapping to the 0.0001 and 0.1 dB steps moves a decimal constant by float rounding only.
inline constexpr float valueTolerance = 1.0e-5f;

SoundValues soundValuesOf (const KrumbAudioProcessor& processor);
SoundValues baselineOf (const KrumbAudioProcessor& processor);
void setSoundValues (KrumbAudioProcessor& processor, const SoundValues& values);

void expectSoundValues (const SoundValues& actual, const SoundValues& expected, const std::string& what);

juce::MemoryBlock chunkOf (KrumbAudioProcessor& processor);
void restoreChunk (KrumbAudioProcessor& processor, const juce::MemoryBlock& chunk);

// Encodes XML text as a host chunk by hand: magic, little-endian length, text, zero byte.
juce::MemoryBlock chunkFromText (const juce::String& xmlText);

// Writes a text file, creating its missing parent folders.
bool writeTextFile (const juce::File& file, const juce::String& text);

// Names of everything directly in a folder, sorted.
juce::StringArray fileNamesIn (const juce::File& folder);

// The preset root under a private home, computed here without the processor.
juce::File presetRootUnder (const juce::File& home);

// Every test gets its own empty home, so preset folders never carry over between tests.
class PresetTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    KrumbAudioProcessor processor;

    juce::File presetRoot() const { return presetRootUnder (home.folder()); }
    juce::File factoryFolder() const { return presetRoot().getChildFile ("Factory"); }
    juce::File userFolder() const { return presetRoot().getChildFile ("User"); }
};
