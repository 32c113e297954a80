// Digests of the C library functions the engine calls (GlitchEngine: powf for the output level,
// expf for the smoothing coefficients, sin and cos for the air filter) over the arguments the
// engine can give them: powf(10, t) for every float t = dB * 0.05 of the gain's range (-24 to
// +12 dB), expf for every float of the coefficients' range (sample rates from 8 to 768 kHz), sin
// and cos of the air filter's w0 for every whole sample rate from 11001 Hz (below, the filter is
// off) to 768 kHz. Each function's arguments in 32 runs, a digest each: two builds whose C
// libraries give the same bits print the same lines (tests/portable/libm-digests.sh compares the
// aarch64 build under the emulator with this machine's).
//   krumb-libm-digests [STRIDE]    every STRIDE-th float argument only (default 1: all of them)
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

namespace
{
    constexpr int runs = 32;

    template <typename T>
    std::uint64_t bitsOf (T x)
    {
        std::uint64_t b = 0;
        std::memcpy (&b, &x, sizeof x);
        return b;
    }

    float floatWithBits (std::uint32_t b)
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    struct Digest
    {
        std::uint64_t value = 0xcbf29ce484222325u;
        void add (std::uint64_t bits) { value = (value ^ bits) * 0x100000001b3u; value ^= value >> 29; }
    };

    // One function over the arguments first to last (first + n * stride for n = 0, 1, ...), split
    // into runs shared out among threads; each run's digest.
    std::vector<std::uint64_t> digestRuns (std::uint64_t first, std::uint64_t last, std::uint64_t stride,
                                           const std::function<std::uint64_t (std::uint64_t)>& resultBits)
    {
        std::vector<std::uint64_t> digests (runs);
        const std::uint64_t count = (last - first) / stride + 1, perRun = (count + runs - 1) / runs;
        std::atomic<int> next { 0 };
        const auto work = [&]
        {
            for (int run; (run = next.fetch_add (1)) < runs;)
            {
                Digest digest;
                for (std::uint64_t n = (std::uint64_t) run * perRun; n < std::min (count, (std::uint64_t) (run + 1) * perRun); ++n)
                    digest.add (resultBits (first + n * stride));
                digests[(size_t) run] = digest.value;
            }
        };
        std::vector<std::thread> threads;
        for (unsigned t = 1; t < std::max (1u, std::thread::hardware_concurrency()); ++t)
            threads.emplace_back (work);
        work();
        for (auto& thread : threads)
            thread.join();
        return digests;
    }

    void print (const char* name, const std::vector<std::uint64_t>& digests)
    {
        for (int run = 0; run < runs; ++run)
            std::printf ("%s %02d %016llx\n", name, run, (unsigned long long) digests[(size_t) run]);
    }

    // A float's bit pattern: the floats of one sign are in the order of their magnitudes.
    std::uint64_t patternOf (float x) { return bitsOf (x); }
}

int main (int argc, char** argv)
{
    const std::uint64_t stride = argc > 1 ? std::strtoull (argv[1], nullptr, 10) : 1;
    if (stride == 0)
        return 2;

    // powf(10, t): t from -1.2 to 0.6, zero included, as the engine's decibelsToGain passes it.
    print ("powf+", digestRuns (0, patternOf (0.6f), stride, [] (std::uint64_t b)
                               { return bitsOf (std::pow (10.0f, floatWithBits ((std::uint32_t) b))); }));
    print ("powf-", digestRuns (patternOf (-0.0f), patternOf (-1.2f), stride, [] (std::uint64_t b)
                               { return bitsOf (std::pow (10.0f, floatWithBits ((std::uint32_t) b))); }));
    // expf(x) for x from -1 / (768000 * 0.01) to -1 / (8000 * 0.005).
    print ("expf", digestRuns (patternOf (-1.0f / 7680.0f), patternOf (-0.025f), stride, [] (std::uint64_t b)
                              { return bitsOf (std::exp (floatWithBits ((std::uint32_t) b))); }));
    // sin and cos of w0 = 2 pi 5500 / fs, in double precision.
    constexpr double twoPiAirCutoff = 2.0 * 3.141592653589793238462643383279502884 * 5500.0;
    print ("sin", digestRuns (11001, 768000, 1, [] (std::uint64_t rate) { return bitsOf (std::sin (twoPiAirCutoff / (double) rate)); }));
    print ("cos", digestRuns (11001, 768000, 1, [] (std::uint64_t rate) { return bitsOf (std::cos (twoPiAirCutoff / (double) rate)); }));
    return 0;
}
