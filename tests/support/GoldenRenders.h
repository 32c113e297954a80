#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <map>

// The golden renders (tests/fixtures/golden/renders.txt): every factory preset in mono and stereo
// over one test signal at 48 kHz in blocks of 512, each recorded as a digest of the output's
// exact samples with its RMS and peak. Rendered in process here, and by the portable release's
// krumb-render in another system, the same signal must give the same digests.
namespace GoldenRenders
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 512;
    constexpr int length = 140 * blockSize; // whole blocks

    // A drum-like test signal: decaying low thumps with noise bursts, the right channel offset.
    juce::AudioBuffer<float> testSignal (int channels);

    struct Render
    {
        juce::uint64 digest = 14695981039346656037ull;
        double rms = 0.0;
        float peak = 0.0f;
    };

    // The digest (FNV-1a over the samples' bytes, block by block and channel by channel within a
    // block), RMS and peak of a render of length samples.
    Render summarise (const juce::AudioBuffer<float>& output);

    // "<preset> | mono" or "<preset> | stereo".
    juce::String keyOf (const juce::String& presetName, int channels);

    juce::String lineOf (const juce::String& key, const Render& render);

    // The recorded digests by key, from the lines of renders.txt; an empty map if a line does not
    // have the five fields.
    std::map<juce::String, juce::String> recordedDigests (const juce::File& rendersFile);
    juce::String digestText (const Render& render);
}
