#include "engine/VectorTanh.h"
#include "support/TanhDigests.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#if defined(__GLIBC__)
 #include <gnu/libc-version.h>
#endif

namespace
{
    std::uint32_t bitsOf (float x)
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    float floatOf (std::uint32_t b)
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    using vectortanh::allPaths;
    using namespace tanhdigests;

    // Bit patterns around every threshold of glibc's tanhf and of the expm1f it calls (for the
    // arguments +-2|x|), both signs, plus a dense stride through all 2^32 patterns.
    std::vector<float> denseInputs()
    {
        const std::uint32_t thresholds[] {
            0x00000000, 0x00000001, 0x007fffff, 0x00800000,  // zero, denormals, smallest normal
            0x24000000,                                      // 2^-55: tiny results
            0x32800000,                                      // expm1 argument 2^-25
            0x3e317218,                                      // expm1 argument ln2 / 2
            0x3f051592,                                      // expm1 argument 1.5 ln2
            0x3f800000,                                      // |x| = 1: the other formula
            0x40fe0000, 0x40ff5000, 0x41000000,              // around expm1's k = 23
            0x419b0000, 0x419c0000, 0x41a00000,              // around k = 56
            0x41b00000,                                      // 22: the result is +-1
            0x42b17218, 0x7f7fffff,                          // large, largest finite
            0x7f800000, 0x7f800001, 0x7fbfffff, 0x7fc00000, 0x7fffffff, // infinity, signalling and quiet NaNs
        };

        std::vector<float> inputs;
        for (const auto t : thresholds)
            for (std::uint32_t sign : { 0u, 0x80000000u })
                for (std::int64_t d = -40; d <= 40; ++d)
                {
                    const std::int64_t b = (std::int64_t) t + d;
                    if (b >= 0 && b <= 0x7fffffff)
                        inputs.push_back (floatOf ((std::uint32_t) b | sign));
                }

        for (std::uint64_t b = 0; b < (std::uint64_t { 1 } << 32); b += 65521) // a prime stride
            inputs.push_back (floatOf ((std::uint32_t) b));
        return inputs;
    }

    // Every path's results for the inputs (odd offsets and lengths, so the partial vectors at the
    // end of an array count too), and the scalar form's for some, against the wanted results, bit
    // for bit.
    template <typename Wanted>
    void expectPathsGive (const std::vector<float>& inputs, Wanted wanted)
    {
        std::vector<float> out (inputs.size());
        for (const auto path : allPaths)
        {
            if (! vectortanh::supported (path))
                continue;
            vectortanh::tanhArray (path, inputs.data() + 1, out.data() + 1, (int) inputs.size() - 1);
            vectortanh::tanhArray (path, inputs.data(), out.data(), 1);
            int failures = 0;
            for (size_t i = 0; i < inputs.size() && failures < 10; ++i)
            {
                if (bitsOf (out[i]) != bitsOf (wanted (i)))
                {
                    ADD_FAILURE() << vectortanh::name (path) << ": input 0x" << std::hex << bitsOf (inputs[i])
                                  << " gives 0x" << bitsOf (out[i]) << ", wanted 0x" << bitsOf (wanted (i));
                    ++failures;
                }
            }
        }
        for (size_t i = 0; i < inputs.size(); i += 97)
            EXPECT_EQ (bitsOf (vectortanh::tanh (inputs[i])), bitsOf (wanted (i))) << "the scalar form, input 0x" << std::hex << bitsOf (inputs[i]);
    }

    bool cLibraryIsTheReference()
    {
#if defined(__GLIBC__)
        return std::strcmp (gnu_get_libc_version(), "2.36") == 0;
#else
        return false;
#endif
    }

    // The recorded reference: glibc 2.36's tanhf, which the engine's tanh reproduces, as slice
    // digests with denormals kept and flushed. One line per slice: mode, slice number, digest.
    juce::File referenceFile() { return juce::File (KRUMB_TEST_FIXTURES).getChildFile ("tanh/glibc-2.36-tanhf-digests.txt"); }

    bool readReference (Denormals mode, SliceDigests& digests)
    {
        int found = 0;
        juce::StringArray lines;
        lines.addLines (referenceFile().loadFileAsString());
        for (const auto& line : lines)
        {
            const auto fields = juce::StringArray::fromTokens (line, false);
            if (fields.size() == 3 && fields[0] == nameOf (mode) && juce::isPositiveAndBelow (fields[1].getHexValue32(), numSlices))
            {
                digests[(size_t) fields[1].getHexValue32()] = (std::uint64_t) fields[2].getHexValue64();
                ++found;
            }
        }
        return found == numSlices;
    }

    void recordReference()
    {
        const auto cLibrary = [] (const float* in, float* out, int count)
        {
            for (int i = 0; i < count; ++i)
                out[i] = std::tanh (in[i]);
        };

        juce::String text;
        for (const auto mode : { Denormals::kept, Denormals::flushed })
            text << digestLines (mode, digestEveryInput (cLibrary, mode));
        referenceFile().getParentDirectory().createDirectory();
        EXPECT_TRUE (referenceFile().replaceWithText (text));
    }
}

// Values that hold for any correct tanh, whatever the C library.
TEST (VectorTanh, KnownValues)
{
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float in, out; };
    const Case cases[] { { 0.0f, 0.0f }, { 1.0e-30f, 1.0e-30f }, { 22.0f, 1.0f }, { 1.0e30f, 1.0f },
                         { inf, 1.0f }, { -inf, -1.0f }, { -50.0f, -1.0f } };
    for (const auto path : allPaths)
    {
        if (! vectortanh::supported (path))
            continue;
        for (const auto& c : cases)
        {
            float y = 0.0f;
            vectortanh::tanhArray (path, &c.in, &y, 1);
            EXPECT_EQ (bitsOf (y), bitsOf (c.out)) << vectortanh::name (path) << " tanh(" << c.in << ")";
        }
        const float negativeZero = -0.0f, nan = std::numeric_limits<float>::quiet_NaN();
        float y = 0.0f;
        vectortanh::tanhArray (path, &negativeZero, &y, 1);
        EXPECT_EQ (bitsOf (y), 0x80000000u);
        vectortanh::tanhArray (path, &nan, &y, 1);
        EXPECT_TRUE (std::isnan (y));
    }
    EXPECT_NEAR (vectortanh::tanh (0.5f), 0.46211715726f, 1e-7f);
    EXPECT_NEAR (vectortanh::tanh (-2.0f), -0.96402758007f, 1e-7f);
}

// The engine's sound depends on these bits. The path this CPU runs gives the recorded reference
// for every one of the 2^32 inputs, with denormals kept and with them flushed as on the audio
// thread, on any C library. To record the reference again (on glibc 2.36 only), run this suite
// with KRUMB_UPDATE_TANH_REFERENCE=1.
TEST (VectorTanh, EveryInputGivesTheRecordedReference)
{
    if (juce::SystemStats::getEnvironmentVariable ("KRUMB_UPDATE_TANH_REFERENCE", {}).isNotEmpty())
    {
        if (! cLibraryIsTheReference())
            FAIL() << "the reference is glibc 2.36's tanhf: record it where the C library is glibc 2.36";
        recordReference();
        GTEST_SKIP() << "recorded " << referenceFile().getFullPathName();
    }

    const auto path = vectortanh::bestPath();
    const auto engine = [path] (const float* in, float* out, int count) { vectortanh::tanhArray (path, in, out, count); };

    for (const auto mode : { Denormals::kept, Denormals::flushed })
    {
        SliceDigests recorded {};
        ASSERT_TRUE (readReference (mode, recorded)) << "no complete reference in " << referenceFile().getFullPathName();

        const auto digests = digestEveryInput (engine, mode);
        for (int slice = 0; slice < numSlices; ++slice)
            EXPECT_EQ (digests[(size_t) slice], recorded[(size_t) slice])
                << vectortanh::name (path) << ", denormals " << nameOf (mode) << ": some input from 0x" << std::hex
                << (std::uint64_t) slice * sliceSize << " to 0x" << (std::uint64_t) (slice + 1) * sliceSize - 1
                << " gives other bits than the reference";
    }
}

// The other paths, which other CPUs run, give the same bits as this CPU's on a dense sample.
TEST (VectorTanh, EveryPathGivesTheSameBitsOnADenseSample)
{
    const auto inputs = denseInputs();
    for (const auto mode : { Denormals::kept, Denormals::flushed })
    {
        std::unique_ptr<juce::ScopedNoDenormals> flushed;
        if (mode == Denormals::flushed)
            flushed = std::make_unique<juce::ScopedNoDenormals>();

        std::vector<float> best (inputs.size());
        vectortanh::tanhArray (vectortanh::bestPath(), inputs.data(), best.data(), (int) inputs.size());
        expectPathsGive (inputs, [&] (size_t i) { return best[i]; });
    }
}

// The reference itself: every path equals the C library's tanhf on the dense sample, bit for bit.
TEST (VectorTanh, EqualsGlibcTanhfBitForBit)
{
    if (! cLibraryIsTheReference())
        GTEST_SKIP() << "compares with the C library's tanhf, which is the reference only in glibc 2.36; "
                        "the recorded reference stands for it here";

    const auto inputs = denseInputs();
    const auto cLibrary = [&] (size_t i) { return std::tanh (inputs[i]); };
    expectPathsGive (inputs, cLibrary);

    juce::ScopedNoDenormals flushed;
    expectPathsGive (inputs, cLibrary);
}
