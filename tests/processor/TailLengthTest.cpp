#include "presets/FactoryPresets.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
    constexpr int blockSize = 512;
    const float quiet = juce::Decibels::decibelsToGain (-96.0f);

    using Values = std::array<float, Parameters::numSound>; // twist, repeat, pitch, reverse, growl, air, mix, gain

    // How the input stops: after inputSeconds of noise, at full level or faded out over fadeSeconds.
    struct Ending
    {
        double inputSeconds, fadeSeconds;
    };

    struct RingOut
    {
        double seconds; // from the input's last sample to the last output sample at or above -96 dBFS
        double reportedTail;
    };

    // Stereo noise within +-0.8 through the processor as a host sends it, then silence for the
    // reported tail and half a second more.
    RingOut ringOut (const Values& values, double sampleRate, const Ending& ending, juce::int64 seed)
    {
        KrumbAudioProcessor processor;
        for (size_t p = 0; p < ParameterIds::sound.size(); ++p)
            setRealValue (processor, ParameterIds::sound[p], values[p]);
        processor.prepareToPlay (sampleRate, blockSize);
        const double tail = processor.getTailLengthSeconds();

        const int inputLength = juce::roundToInt (ending.inputSeconds * sampleRate);
        const int fadeLength = juce::roundToInt (ending.fadeSeconds * sampleRate);
        const int total = inputLength + juce::roundToInt ((tail + 0.5) * sampleRate);

        juce::Random random (seed);
        juce::MidiBuffer midi;
        juce::AudioBuffer<float> buffer (2, blockSize);
        int lastLoud = inputLength - 1;
        for (int start = 0; start < total; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const int left = inputLength - (start + i); // input samples still to come, this one included
                const float level = left <= 0 ? 0.0f : juce::jmin (1.0f, (float) left / (float) juce::jmax (1, fadeLength));
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, level * (random.nextFloat() * 1.6f - 0.8f));
            }
            processor.processBlock (buffer, midi);

            for (int i = 0; i < blockSize; ++i)
                if (std::abs (buffer.getSample (0, i)) >= quiet || std::abs (buffer.getSample (1, i)) >= quiet)
                    lastLoud = juce::jmax (lastLoud, start + i);
        }
        return { (double) (lastLoud - (inputLength - 1)) / sampleRate, tail };
    }

    struct Setting
    {
        juce::String name;
        Values values;
        std::vector<double> sampleRates;
    };

    // The settings that ring longest: one slice taken as the input ends can go on until silence
    // has overwritten the whole recording under it, a second later. That takes long slices with many
    // repeats (twist near 2/3, where the passes of one slice can last 1.2 s, and repeat 1), reversed
    // passes (they read the newest input first, which is overwritten last), rate changes, and a
    // loud wet voice, so that the end of that second is still above -96 dBFS. Then the extremes
    // and every factory preset.
    std::vector<Setting> settings()
    {
        std::vector<Setting> list;
        for (const float twist : { 0.6f, 0.67f, 0.75f })
            for (const float pitch : { 0.0f, 1.0f })
                list.push_back ({ "twist " + juce::String (twist) + ", pitch " + juce::String (pitch) + ", loudest",
                                  { twist, 1.0f, pitch, 1.0f, 1.0f, 1.0f, 1.0f, 12.0f },
                                  twist == 0.67f ? std::vector { 44100.0, 48000.0, 96000.0 } : std::vector { 48000.0 } });

        list.push_back ({ "every parameter at its minimum", { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -24.0f }, { 48000.0 } });
        list.push_back ({ "every parameter at its maximum", { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 12.0f }, { 48000.0 } });
        list.push_back ({ "twist 0, loudest", { 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 12.0f }, { 48000.0 } });
        list.push_back ({ "dry only, loudest", { 0.5f, 0.5f, 0.5f, 0.3f, 1.0f, 1.0f, 0.0f, 12.0f }, { 48000.0 } });

        for (const auto& preset : factoryPresets)
            list.push_back ({ preset.name, preset.values, { 48000.0 } });
        return list;
    }
}

// After the input stops, the output is below -96 dBFS before the tail the processor reports has
// run out, and that tail is no more than twice the longest ring-out found. The endings fall at
// different points of the slices under way (the slices' timing does not depend on the input).
TEST (TailLength, OutputIsQuietBeforeTheReportedTailEndsAndTheTailIsNotFarLonger)
{
    std::vector<Ending> endings;
    for (int k = 0; k < 12; ++k)
        endings.push_back ({ 1.2 + 0.173 * k, k % 3 == 0 ? 0.02 : 0.0 });

    double longest = 0.0, reportedTail = 0.0;
    juce::String longestCase;
    for (const auto& setting : settings())
        for (const double sampleRate : setting.sampleRates)
            for (const auto& ending : endings)
                for (const juce::int64 seed : { 3, 11 })
                {
                    const auto result = ringOut (setting.values, sampleRate, ending, seed);
                    reportedTail = result.reportedTail;
                    const auto what = setting.name + " at " + juce::String (sampleRate) + " Hz, input of "
                                    + juce::String (ending.inputSeconds) + " s, seed " + juce::String (seed);
                    EXPECT_LT (result.seconds, result.reportedTail) << what;
                    if (result.seconds > longest)
                    {
                        longest = result.seconds;
                        longestCase = what;
                    }
                }

    std::cout << "longest ring-out: " << longest << " s (" << longestCase << "); reported tail " << reportedTail << " s\n";
    EXPECT_GE (2.0 * longest, reportedTail) << longestCase;
}
