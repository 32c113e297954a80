#include "BenchSections.h"
#include "BenchSignal.h"
#include "HeapUsage.h"

#include <cstdio>

namespace
{
    // Made twice, the second figure kept: the first may also set up process-wide things once.
    template <typename Make>
    long long heapHeldBy (Make&& make)
    {
        long long held = 0;
        for (int round = 0; round < 2; ++round)
        {
            const long long before = liveHeapBytes();
            auto object = make();
            held = liveHeapBytes() - before;
        }
        return held;
    }
}

void runEngineMemory()
{
    constexpr double sampleRate = 48000.0;
    std::printf ("\n== Memory at %.0f Hz (heap bytes held while the object lives, as the allocator hands them out)\n\n",
                 sampleRate);

    const long long engineBytes = heapHeldBy ([&] {
        auto engine = std::make_unique<GlitchEngine>();
        engine->prepare (sampleRate, 256);
        return engine;
    });
    std::printf ("GlitchEngine, prepared (object of %zu bytes and capture buffer): %lld bytes\n", sizeof (GlitchEngine), engineBytes);

    const long long processorBytes = heapHeldBy ([&] { return makeProcessor (2, sampleRate, 256); });
    std::printf ("KrumbAudioProcessor, prepared, no editor: %lld bytes\n", processorBytes);
}
