#include "support/GoldenRenders.h"

#include <cstring>

namespace GoldenRenders
{
    juce::AudioBuffer<float> testSignal (int channels)
    {
        juce::Random random (2024);
        std::vector<float> noise (length);
        for (auto& x : noise)
            x = random.nextFloat() * 2.0f - 1.0f;

        juce::AudioBuffer<float> signal (channels, length);
        for (int channel = 0; channel < channels; ++channel)
            for (int i = 0; i < length; ++i)
            {
                const int t = (i + channel * 3001) % 12000;
                const float decay = std::exp (-(float) t / 2400.0f);
                const float thump = std::sin (2.0f * juce::MathConstants<float>::pi * 70.0f * (float) t / 48000.0f);
                signal.setSample (channel, i, 0.5f * decay * thump + 0.2f * decay * decay * noise[(size_t) i]);
            }
        return signal;
    }

    Render summarise (const juce::AudioBuffer<float>& output)
    {
        Render r;
        double sumSquares = 0.0;
        const int channels = output.getNumChannels();

        for (int start = 0; start < output.getNumSamples(); start += blockSize)
            for (int c = 0; c < channels; ++c)
                for (int i = start; i < std::min (start + blockSize, output.getNumSamples()); ++i)
                {
                    const float y = output.getSample (c, i);
                    juce::uint32 bits;
                    std::memcpy (&bits, &y, sizeof bits);
                    for (int b = 0; b < 4; ++b)
                        r.digest = (r.digest ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
                    sumSquares += (double) y * y;
                    r.peak = std::max (r.peak, std::abs (y));
                }

        r.rms = std::sqrt (sumSquares / (double) (output.getNumSamples() * channels));
        return r;
    }

    juce::String keyOf (const juce::String& presetName, int channels)
    {
        return presetName + (channels == 1 ? " | mono" : " | stereo");
    }

    juce::String digestText (const Render& render)
    {
        return juce::String::toHexString ((juce::int64) render.digest);
    }

    juce::String lineOf (const juce::String& key, const Render& render)
    {
        return key + " | " + digestText (render) + " | " + juce::String (render.rms, 6) + " | " + juce::String (render.peak, 6);
    }

    std::map<juce::String, juce::String> recordedDigests (const juce::File& rendersFile)
    {
        juce::StringArray lines;
        rendersFile.readLines (lines);
        lines.removeEmptyStrings();

        std::map<juce::String, juce::String> digests;
        for (const auto& line : lines)
        {
            juce::StringArray fields;
            fields.addTokens (line, "|", {});
            fields.trim();
            if (fields.size() != 5)
                return {};
            digests[fields[0] + " | " + fields[1]] = fields[2];
        }
        return digests;
    }
}
