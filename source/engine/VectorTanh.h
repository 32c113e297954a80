#pragma once

// The engine's hyperbolic tangent: bit for bit the single-precision tanh of glibc 2.36 for every
// input (in either denormal mode), whatever C library the plug-in runs on, evaluated several
// values at a time with the widest instruction set the CPU offers: on x86-64 SSE2, AVX2 or
// AVX-512, on 64-bit ARM NEON (which every such CPU has). Every path gives the same bits.
namespace vectortanh
{
    enum class Path { sse2, avx2, avx512, neon };
    constexpr Path allPaths[] { Path::sse2, Path::avx2, Path::avx512, Path::neon };

    // The widest path this CPU (and its operating system) can run.
    Path bestPath() noexcept;
    bool supported (Path path) noexcept;
    const char* name (Path path) noexcept;

    // out[i] = tanh(in[i]) for 0 <= i < count; out may equal in. The first form uses bestPath().
    void tanhArray (const float* in, float* out, int count) noexcept;
    void tanhArray (Path path, const float* in, float* out, int count) noexcept;

    float tanh (float x) noexcept;
}
