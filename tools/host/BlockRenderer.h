#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Offline rendering as a host drives a plug-in: one layout, one prepare, then consecutive blocks.
namespace BlockRenderer
{
    // Gives the processor a mono or stereo layout for numChannels and prepares it to play at
    // sampleRate in blocks of at most maxBlockSize; false if it refuses the layout.
    bool prepare (juce::AudioProcessor& processor, int numChannels, double sampleRate, int maxBlockSize);

    using BlockStart = std::function<void (juce::int64 startSample)>;
    using BlockSink = std::function<bool (const juce::AudioBuffer<float>& block)>;

    // Pulls numSamples from source in blocks of blockSize (the last one may be shorter), runs each
    // through the processor and hands it to sink. beforeBlock runs ahead of every block, the place to
    // move parameters or report progress. Returns false as soon as the sink refuses a block.
    // Without callProcessor the blocks reach the sink unprocessed: the host's own work alone.
    bool render (juce::AudioProcessor& processor, juce::AudioSource& source, juce::int64 numSamples,
                 int numChannels, int blockSize, const BlockStart& beforeBlock, const BlockSink& sink,
                 bool callProcessor = true);
}
