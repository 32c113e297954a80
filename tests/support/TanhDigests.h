#pragma once

// Digests of a single-precision tanh over all 2^32 inputs, slice by slice, as the engine's tanh
// reference is recorded (tests/fixtures/tanh/): the engine's test compares them with the
// reference, and krumb-tanh-digests prints them where the test suites cannot run (the aarch64
// build, under the emulator).
#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace tanhdigests
{
    inline std::uint32_t bitsOfResult (float x)
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    inline float floatWithBits (std::uint32_t b)
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    // A 64-bit digest of a run of results: eight interleaved lanes, each mixed by an invertible
    // step (xor, odd multiply, rotation), so one changed result always changes the digest.
    class ResultDigest
    {
    public:
        static constexpr size_t lanes = 8;

        void add (const float* results, int count) // count: a multiple of lanes
        {
            for (int i = 0; i < count; i += (int) lanes)
                for (size_t k = 0; k < lanes; ++k)
                {
                    const auto mixed = (lane[k] ^ bitsOfResult (results[(size_t) i + k])) * 0x9e3779b97f4a7c15u;
                    lane[k] = mixed << 31 | mixed >> 33;
                }
        }

        std::uint64_t value() const
        {
            std::uint64_t folded = 0xcbf29ce484222325u;
            for (const auto l : lane)
                folded = (folded ^ l) * 0x100000001b3u;
            return folded;
        }

    private:
        std::array<std::uint64_t, lanes> lane {};
    };

    // All 2^32 inputs in 256 slices of 2^24; a slice's number is its inputs' top eight bits.
    constexpr int numSlices = 256;
    constexpr std::uint64_t sliceSize = std::uint64_t { 1 } << 24;
    constexpr int blockSize = 1 << 16;

    using SliceDigests = std::array<std::uint64_t, numSlices>;

    enum class Denormals { kept, flushed };
    inline const char* nameOf (Denormals mode) { return mode == Denormals::kept ? "kept" : "flushed"; }

    inline std::vector<int> everySlice()
    {
        std::vector<int> slices (numSlices);
        for (int slice = 0; slice < numSlices; ++slice)
            slices[(size_t) slice] = slice;
        return slices;
    }

    // The digests of the given slices (the others stay 0) of a tanh (a function of a block of
    // inputs), with denormals kept or flushed as on the audio thread. The slices are shared out
    // among threads.
    template <typename TanhBlock>
    SliceDigests digestSlices (TanhBlock tanhBlock, Denormals mode, const std::vector<int>& slices)
    {
        SliceDigests digests {};
        std::atomic<size_t> next { 0 };

        const auto work = [&]
        {
            std::unique_ptr<juce::ScopedNoDenormals> flushed;
            if (mode == Denormals::flushed)
                flushed = std::make_unique<juce::ScopedNoDenormals>();

            std::vector<float> in (blockSize), out (blockSize);
            for (size_t n; (n = next.fetch_add (1)) < slices.size();)
            {
                const auto slice = slices[n];
                ResultDigest digest;
                for (std::uint64_t start = (std::uint64_t) slice * sliceSize; start < (std::uint64_t) (slice + 1) * sliceSize; start += blockSize)
                {
                    for (int i = 0; i < blockSize; ++i)
                        in[(size_t) i] = floatWithBits ((std::uint32_t) (start + (std::uint64_t) i));
                    tanhBlock (in.data(), out.data(), blockSize);
                    digest.add (out.data(), blockSize);
                }
                digests[(size_t) slice] = digest.value();
            }
        };

        std::vector<std::thread> threads;
        for (unsigned t = 1; t < std::clamp (std::thread::hardware_concurrency(), 1u, 8u); ++t)
            threads.emplace_back (work);
        work();
        for (auto& thread : threads)
            thread.join();
        return digests;
    }

    // Each slice's digest over every input.
    template <typename TanhBlock>
    SliceDigests digestEveryInput (TanhBlock tanhBlock, Denormals mode)
    {
        return digestSlices (tanhBlock, mode, everySlice());
    }

    // The reference file's lines of the given slices for one mode: mode, slice number, digest, in
    // hexadecimal.
    inline juce::String digestLines (Denormals mode, const SliceDigests& digests, const std::vector<int>& slices = everySlice())
    {
        juce::String text;
        for (const auto slice : slices)
            text << nameOf (mode) << " " << juce::String::toHexString (slice).paddedLeft ('0', 2) << " "
                 << juce::String::toHexString ((juce::int64) digests[(size_t) slice]).paddedLeft ('0', 16) << "\n";
        return text;
    }
}
