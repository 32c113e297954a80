#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// Feeds a processor a fixed input in consecutive host blocks, in place on a working copy. The
// block views are built up front so that a timed pass holds nothing but processBlock calls.
class HostBlockRunner
{
public:
    HostBlockRunner (const std::vector<std::vector<float>>& input, int blockSize);

    void restoreInput();
    void process (juce::AudioProcessor& processor) { process (processor, 0, numBlocks()); }
    void process (juce::AudioProcessor& processor, int firstBlock, int count);

    int numBlocks() const { return (int) blocks.size(); }

    const std::vector<std::vector<float>>& output() const { return work; }
    int frames() const { return (int) input.front().size(); }

private:
    const std::vector<std::vector<float>>& input;
    std::vector<std::vector<float>> work;
    std::vector<float*> channelPointers;
    std::vector<juce::AudioBuffer<float>> blocks;
    juce::MidiBuffer midi;
};
