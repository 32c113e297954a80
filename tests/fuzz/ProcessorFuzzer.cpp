#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <limits>

// Drives the processor as any host could: sample rates, block sizes larger or smaller than
// announced, prepare and release in any order, normalised parameter values of any bit pattern
// (NaN, infinities, huge numbers, denormals) and input with non-finite and huge samples.
// Wherever an input sample is finite its output sample is finite, and with bypass settled off
// no output leaves ±1.5; before the first prepare the audio passes through untouched.
namespace
{
    constexpr double sampleRates[] { 8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0 };

    constexpr float specialSamples[] {
        std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f, 1.0e-40f, -1.0e-40f, 1.0f, -1.0f
    };

    constexpr int maxSamplesPerInput = 1 << 17; // bounds the time one input takes
    constexpr int maxBlockSize = 4096;
    constexpr double bypassSettleSeconds = 0.1; // the crossfade snaps after about 0.05 s

    float anyFloat (FuzzedDataProvider& in)
    {
        const auto bits = in.ConsumeIntegral<uint32_t>();
        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof (float)) == 0; }

    class HostRun
    {
    public:
        explicit HostRun (FuzzedDataProvider& source) : in (source), noise (in.ConsumeIntegral<juce::int64>())
        {
            if (in.ConsumeBool())
            {
                juce::AudioProcessor::BusesLayout mono;
                mono.inputBuses.add (juce::AudioChannelSet::mono());
                mono.outputBuses.add (juce::AudioChannelSet::mono());
                require (processor.setBusesLayout (mono), "mono is accepted");
            }
        }

        void run()
        {
            while (in.remaining_bytes() > 0 && samplesDone < maxSamplesPerInput)
            {
                switch (in.ConsumeIntegralInRange (0, 4))
                {
                    case 0: prepare(); break;
                    case 1: processor.releaseResources(); break;
                    case 2: setParameter(); break;
                    default: processBlock(); break;
                }
            }
        }

    private:
        void prepare()
        {
            sampleRate = in.PickValueInArray (sampleRates);
            processor.prepareToPlay (sampleRate, in.ConsumeIntegralInRange (0, maxBlockSize));
            prepared = true;
        }

        void setParameter()
        {
            const auto& parameters = processor.getParameters();
            auto* parameter = parameters[in.ConsumeIntegralInRange (0, parameters.size() - 1)];
            parameter->setValueNotifyingHost (anyFloat (in));
        }

        // The bypass switch as the engine sees it: a non-finite value counts as its default, off.
        bool bypassOn() const
        {
            const float value = processor.apvts.getRawParameterValue ("bypass")->load();
            return std::isfinite (value) && value >= 0.5f;
        }

        void processBlock()
        {
            const int length = in.ConsumeIntegralInRange (0, maxBlockSize);
            const float amplitude = in.ConsumeProbability<float>();
            juce::AudioBuffer<float> buffer (processor.getTotalNumInputChannels(), length);
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < length; ++i)
                    buffer.setSample (c, i, (noise.nextFloat() * 2.0f - 1.0f) * amplitude);

            for (int n = in.ConsumeIntegralInRange (0, 4); --n >= 0 && length > 0;)
                buffer.setSample (in.ConsumeIntegralInRange (0, buffer.getNumChannels() - 1),
                                  in.ConsumeIntegralInRange (0, length - 1),
                                  in.PickValueInArray (specialSamples));

            const auto input = buffer;
            const bool bypassed = bypassOn();
            juce::MidiBuffer midi;
            processor.processBlock (buffer, midi);
            check (input, buffer);

            samplesDone += length;
            bypassOffFor = bypassed ? 0 : bypassOffFor + length;
        }

        void check (const juce::AudioBuffer<float>& input, const juce::AudioBuffer<float>& output) const
        {
            const auto settleSamples = (int) (sampleRate * bypassSettleSeconds);

            for (int c = 0; c < input.getNumChannels(); ++c)
            {
                for (int i = 0; i < input.getNumSamples(); ++i)
                {
                    const float x = input.getSample (c, i), y = output.getSample (c, i);

                    if (! prepared)
                    {
                        require (sameBits (x, y), "audio passes through before the first prepare");
                        continue;
                    }

                    if (std::isfinite (x))
                        require (std::isfinite (y), "a finite input sample gives a finite output sample");

                    if (bypassOffFor + i >= settleSamples && std::abs (x) <= 1.0f)
                        require (std::abs (y) <= 1.5f, "with bypass settled off the output stays within 1.5");
                }
            }

            const float activity = processor.activityLevel.load();
            require (activity >= 0.0f && activity <= 1.0f, "the activity level is within 0..1");
        }

        FuzzedDataProvider& in;
        juce::Random noise;
        KrumbAudioProcessor processor;
        bool prepared = false;
        double sampleRate = 44100.0;
        int samplesDone = 0;
        int bypassOffFor = 0; // samples processed since a block with bypass on
    };
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider in (data, size);
    HostRun (in).run();
    return 0;
}
