#include "VectorTanh.h"
#include "TanhVariants.h"

namespace vectortanh
{
    namespace
    {
        using ArrayFunction = void (*) (const float*, float*, int) noexcept;

#if defined(__aarch64__)
        ArrayFunction functionFor (Path) noexcept { return tanhArrayNeon; }

        Path detectBestPath() noexcept { return Path::neon; }

        constexpr ArrayFunction scalarFunction = tanhArrayNeon;
#else
        ArrayFunction functionFor (Path path) noexcept
        {
            switch (path)
            {
                case Path::avx512: return tanhArrayAvx512;
                case Path::avx2: return tanhArrayAvx2;
                case Path::sse2:
                case Path::neon: break;
            }
            return tanhArraySse2;
        }

        Path detectBestPath() noexcept
        {
            __builtin_cpu_init(); // needed where this runs before the constructors (MinGW)
            if (__builtin_cpu_supports ("avx512f"))
                return Path::avx512;
            if (__builtin_cpu_supports ("avx2"))
                return Path::avx2;
            return Path::sse2;
        }

        constexpr ArrayFunction scalarFunction = tanhArraySse2;
#endif

        // Chosen while the library loads, so that the audio thread never runs a guarded static.
        const Path widestPath = detectBestPath();

        int widthOf (Path path) noexcept { return path == Path::avx512 ? 16 : (path == Path::avx2 ? 8 : 4); }
    }

    Path bestPath() noexcept { return widestPath; }

    // The x86 paths up to the widest; NEON on ARM only.
    bool supported (Path path) noexcept
    {
        return widestPath == Path::neon ? path == Path::neon : (path != Path::neon && (int) path <= (int) widestPath);
    }

    const char* name (Path path) noexcept
    {
        switch (path)
        {
            case Path::avx512: return "AVX-512";
            case Path::avx2: return "AVX2";
            case Path::neon: return "NEON";
            case Path::sse2: break;
        }
        return "SSE2";
    }

    void tanhArray (const float* in, float* out, int count) noexcept { tanhArray (widestPath, in, out, count); }

    // Whole vectors on the given path; a shorter rest in one padded vector of the narrowest width
    // that holds it, but never SSE2 where AVX2 runs: one 8-lane AVX2 vector costs less than one
    // 4-lane SSE2 vector.
    void tanhArray (Path path, const float* in, float* out, int count) noexcept
    {
        const int whole = count - count % widthOf (path);
        if (whole > 0)
            functionFor (path) (in, out, whole);

        const int rest = count - whole;
        if (rest > 0)
            functionFor (rest > 8 ? Path::avx512 : (path == Path::sse2 || path == Path::neon ? path : Path::avx2)) (in + whole, out + whole, rest);
    }

    float tanh (float x) noexcept
    {
        float y;
        scalarFunction (&x, &y, 1);
        return y;
    }
}
