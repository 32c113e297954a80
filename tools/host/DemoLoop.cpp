#include "host/DemoLoop.h"

#include <cmath>

namespace DemoLoop
{
    namespace
    {
        constexpr int stepsPerBar = 16;
        constexpr double twoPi = 6.283185307179586;

        enum class Voice { kick, snare, closedHat, openHat };

        struct Hit
        {
            int step;
            Voice voice;
            float velocity;
        };

        // One bar; the last bar of the loop swaps the open hat for a snare fill.
        std::vector<Hit> barPattern (bool lastBar)
        {
            std::vector<Hit> hits { { 0, Voice::kick, 1.0f }, { 6, Voice::kick, 0.8f }, { 8, Voice::kick, 1.0f },
                                    { 11, Voice::kick, 0.7f }, { 4, Voice::snare, 1.0f }, { 12, Voice::snare, 1.0f } };

            for (int step = 0; step < stepsPerBar; step += 2)
                if (step != 14 || ! lastBar)
                    hits.push_back ({ step, step == 14 ? Voice::openHat : Voice::closedHat, step % 4 == 0 ? 0.9f : 0.6f });

            if (lastBar)
                for (int step : { 13, 14, 15 })
                    hits.push_back ({ step, Voice::snare, 0.45f + 0.15f * (float) (step - 13) });

            return hits;
        }

        // Adds one drum hit at start to both channels; the hats sit a little to the right.
        void addHit (juce::AudioBuffer<float>& out, int start, const Hit& hit, juce::Random& random)
        {
            const double rate = sampleRate;
            const auto lengthSeconds = hit.voice == Voice::kick ? 0.5 : hit.voice == Voice::snare ? 0.3
                                     : hit.voice == Voice::openHat ? 0.4 : 0.06;
            const int length = juce::jmin ((int) (lengthSeconds * rate), out.getNumSamples() - start);
            const bool isHat = hit.voice == Voice::closedHat || hit.voice == Voice::openHat;
            const float leftGain = isHat ? 0.55f : 1.0f, rightGain = isHat ? 0.8f : 1.0f;

            double phase = 0.0;
            float previousNoise = 0.0f;

            for (int i = 0; i < length; ++i)
            {
                const double t = i / rate;
                const float noise = random.nextFloat() * 2.0f - 1.0f;
                float sample = 0.0f;

                switch (hit.voice)
                {
                    case Voice::kick:
                        // A sine falling from 155 Hz to 45 Hz, with a short click on top.
                        phase += twoPi * (45.0 + 110.0 * std::exp (-t / 0.04)) / rate;
                        sample = (float) (std::sin (phase) * std::exp (-t / 0.18)) + 0.3f * noise * (float) std::exp (-t / 0.003);
                        break;

                    case Voice::snare:
                        phase += twoPi * 185.0 / rate;
                        sample = (float) (0.5 * std::sin (phase) * std::exp (-t / 0.06)) + 0.6f * noise * (float) std::exp (-t / 0.09);
                        break;

                    case Voice::closedHat:
                    case Voice::openHat:
                        // Differenced noise: mostly the top octaves.
                        sample = 0.35f * (noise - previousNoise) * (float) std::exp (-t / (hit.voice == Voice::openHat ? 0.15 : 0.025));
                        break;
                }

                previousNoise = noise;
                sample *= hit.velocity;
                out.addSample (0, start + i, sample * leftGain);
                out.addSample (1, start + i, sample * rightGain);
            }
        }
    }

    juce::AudioBuffer<float> make()
    {
        const int samplesPerStep = juce::roundToInt (sampleRate * 60.0 / tempo / 4.0);
        juce::AudioBuffer<float> loop (2, samplesPerStep * stepsPerBar * bars);
        loop.clear();

        juce::Random random (20240611);

        for (int bar = 0; bar < bars; ++bar)
            for (const auto& hit : barPattern (bar == bars - 1))
                addHit (loop, (bar * stepsPerBar + hit.step) * samplesPerStep, hit, random);

        // Leave headroom for the plug-in's drive.
        const float peak = juce::jmax (loop.getMagnitude (0, 0, loop.getNumSamples()), loop.getMagnitude (1, 0, loop.getNumSamples()));
        if (peak > 0.0f)
            loop.applyGain (0.5f / peak);

        return loop;
    }
}
