#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Audio blocks for the tests that drive a processor the way a host does.
namespace AudioBuffers
{
    // Seeded noise within ±0.8 on every channel.
    inline juce::AudioBuffer<float> noise (int channels, int samples, juce::int64 seed = 5)
    {
        juce::Random random (seed);
        juce::AudioBuffer<float> buffer (channels, samples);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < samples; ++i)
                buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);
        return buffer;
    }

    inline void process (juce::AudioProcessor& p, juce::AudioBuffer<float>& buffer)
    {
        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
    }

    inline bool sameSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
            return false;
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); ++i)
                if (a.getSample (c, i) != b.getSample (c, i))
                    return false;
        return true;
    }
}
