#include "BenchSections.h"
#include "BenchSignal.h"
#include "HeapUsage.h"

#include "host/BlockRenderer.h"
#include "host/BundleLoader.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <unistd.h>

namespace
{
    // Freed heap pages are handed back first: memory that earlier work left resident would
    // otherwise be reused by the new instances and hide their cost.
    long long residentBytes()
    {
        malloc_trim (0);
        long long size = 0, resident = 0;
        std::ifstream ("/proc/self/statm") >> size >> resident;
        return resident * (long long) sysconf (_SC_PAGESIZE);
    }

    // Loaded as a DAW loads it, prepared for 48000 Hz stereo in blocks of 64, and one block played.
    std::unique_ptr<juce::AudioPluginInstance> loadPlaying (const juce::File& bundle)
    {
        constexpr double sampleRate = 48000.0;
        constexpr int blockSize = 64;

        auto loaded = BundleLoader::load (bundle, sampleRate, blockSize);
        if (loaded.instance == nullptr || ! BlockRenderer::prepare (*loaded.instance, 2, sampleRate, blockSize))
        {
            std::printf ("cannot load %s: %s\n", bundle.getFullPathName().toRawUTF8(), loaded.error.toRawUTF8());
            return {};
        }

        const auto noise = makeNoise (2, blockSize);
        juce::AudioBuffer<float> block (2, blockSize);
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, noise[(size_t) c].data(), blockSize);
        juce::MidiBuffer midi;
        loaded.instance->processBlock (block, midi);
        return std::move (loaded.instance);
    }
}

void runHostMemory (const juce::File& bundle)
{
    constexpr int instances = 50;
    std::printf ("\n== Memory in one host process: %d instances of %s, each prepared at 48000 Hz stereo\n\n",
                 instances, bundle.getFullPathName().toRawUTF8());

    std::vector<std::unique_ptr<juce::AudioPluginInstance>> loaded;
    const long long residentAtStart = residentBytes();

    loaded.push_back (loadPlaying (bundle));
    if (loaded.back() == nullptr)
        return;
    const long long residentWithOne = residentBytes();
    const long long heapWithOne = liveHeapBytes();

    while ((int) loaded.size() < instances)
        loaded.push_back (loadPlaying (bundle));
    const long long residentWithAll = residentBytes();
    const long long heapWithAll = liveHeapBytes();

    std::printf ("module and first instance: %lld kB resident\n", (residentWithOne - residentAtStart) / 1024);
    std::printf ("each further instance: %lld kB resident, %lld kB of heap\n",
                 (residentWithAll - residentWithOne) / (instances - 1) / 1024,
                 (heapWithAll - heapWithOne) / (instances - 1) / 1024);
}
