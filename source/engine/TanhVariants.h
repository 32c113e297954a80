#pragma once

// One definition of the engine's tanh per instruction set, each in its own file compiled with that
// set's options; VectorTanh picks the one the CPU can run. A build has those of its architecture.
namespace vectortanh
{
#if defined(__aarch64__)
    void tanhArrayNeon (const float* in, float* out, int count) noexcept;
#else
    void tanhArraySse2 (const float* in, float* out, int count) noexcept;
    void tanhArrayAvx2 (const float* in, float* out, int count) noexcept;
    void tanhArrayAvx512 (const float* in, float* out, int count) noexcept;
#endif
}
