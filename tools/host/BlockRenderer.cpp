#include "host/BlockRenderer.h"

namespace BlockRenderer
{
    bool prepare (juce::AudioProcessor& processor, int numChannels, double sampleRate, int maxBlockSize)
    {
        const auto set = juce::AudioChannelSet::canonicalChannelSet (numChannels);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (set);
        layout.outputBuses.add (set);

        if (! processor.setBusesLayout (layout))
            return false;

        processor.setNonRealtime (true);
        processor.setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        processor.prepareToPlay (sampleRate, maxBlockSize);
        return true;
    }

    bool render (juce::AudioProcessor& processor, juce::AudioSource& source, juce::int64 numSamples,
                 int numChannels, int blockSize, const BlockStart& beforeBlock, const BlockSink& sink,
                 bool callProcessor)
    {
        juce::AudioBuffer<float> storage (numChannels, blockSize);
        juce::MidiBuffer midi;
        source.prepareToPlay (blockSize, processor.getSampleRate());

        for (juce::int64 start = 0; start < numSamples; start += blockSize)
        {
            const int length = (int) juce::jmin ((juce::int64) blockSize, numSamples - start);
            juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), numChannels, length);

            if (beforeBlock)
                beforeBlock (start);

            source.getNextAudioBlock (juce::AudioSourceChannelInfo (block));
            midi.clear();
            if (callProcessor)
                processor.processBlock (block, midi);

            if (! sink (block))
                return false;
        }

        return true;
    }
}
