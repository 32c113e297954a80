// Prints the slice digests of the engine's tanh over all 2^32 inputs, on the widest path this CPU
// runs, with denormals kept and flushed, in the format of the recorded reference
// (tests/fixtures/tanh/glibc-2.36-tanhf-digests.txt): equal lines mean equal bits for every input.
// The aarch64 build's proof, run under the emulator (tests/portable/tanh-digests.sh); on x86-64
// the engine's test makes the same comparison itself.
//   krumb-tanh-digests [SLICE...]   only these slices (hexadecimal: the inputs' top eight bits)
#include "engine/VectorTanh.h"
#include "support/TanhDigests.h"

#include <cstdio>

int main (int argc, char** argv)
{
    using namespace tanhdigests;
    auto slices = everySlice();
    if (argc > 1)
    {
        slices.clear();
        for (int i = 1; i < argc; ++i)
            slices.push_back (juce::String (argv[i]).getHexValue32() & 0xff);
    }

    const auto path = vectortanh::bestPath();
    std::fprintf (stderr, "the engine's tanh, path %s\n", vectortanh::name (path));
    const auto engine = [path] (const float* in, float* out, int count) { vectortanh::tanhArray (path, in, out, count); };
    for (const auto mode : { Denormals::kept, Denormals::flushed })
        std::fputs (digestLines (mode, digestSlices (engine, mode, slices), slices).toRawUTF8(), stdout);
    return 0;
}
