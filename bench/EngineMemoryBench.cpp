#include "BenchSections.h"
#include "BenchSignal.h"

#include <cstdio>
#include <malloc.h>

namespace
{
    // Heap bytes in use, small chunks and mapped blocks alike.
    size_t heapInUse()
    {
        const auto info = mallinfo2();
        return info.uordblks + info.hblkhd;
    }

    template <typename Make>
    size_t heapHeldBy (Make&& make)
    {
        const size_t before = heapInUse();
        auto object = make();
        return heapInUse() - before;
    }
}

void runEngineMemory()
{
    constexpr double sampleRate = 48000.0;
    std::printf ("\n== Memory at %.0f Hz (heap bytes in use while the object lives, allocator overhead included)\n\n", sampleRate);

    const size_t engineBytes = heapHeldBy ([&] {
        auto engine = std::make_unique<GlitchEngine>();
        engine->prepare (sampleRate, 256);
        return engine;
    });
    std::printf ("GlitchEngine (object %zu bytes + capture buffer): %zu bytes\n", sizeof (GlitchEngine), engineBytes);

    const size_t processorBytes = heapHeldBy ([&] { return makeProcessor (2, sampleRate, 256); });
    std::printf ("KrumbAudioProcessor, prepared, no editor: %zu bytes\n", processorBytes);
}
