#include "HostBlockRunner.h"

#include <algorithm>

HostBlockRunner::HostBlockRunner (const std::vector<std::vector<float>>& source, int blockSize)
    : input (source), work (source)
{
    for (auto& channel : work)
        channelPointers.push_back (channel.data());

    const int numChannels = (int) work.size();
    blocks.reserve ((size_t) (frames() / blockSize + 1)); // views stay put: no reallocation
    for (int start = 0; start < frames(); start += blockSize)
        blocks.emplace_back (channelPointers.data(), numChannels, start, std::min (blockSize, frames() - start));
}

void HostBlockRunner::restoreInput()
{
    for (size_t c = 0; c < work.size(); ++c)
        std::copy (input[c].begin(), input[c].end(), work[c].begin());
}

void HostBlockRunner::process (juce::AudioProcessor& processor, int firstBlock, int count)
{
    for (int b = firstBlock; b < firstBlock + count; ++b)
        processor.processBlock (blocks[(size_t) b], midi);
}
