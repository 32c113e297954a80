// The avx2 variant of the engine's tanh (compiled with its own instruction-set options).
#include <cstdint>

namespace
{
    typedef float Floats __attribute__ ((vector_size (32)));
    typedef std::int32_t Ints __attribute__ ((vector_size (32)));
    typedef std::uint32_t Bits __attribute__ ((vector_size (32)));
}

#include "TanhLanes.h"
#include "TanhVariants.h"

namespace vectortanh
{
    void tanhArrayAvx2 (const float* in, float* out, int count) noexcept { tanhArrayLanes (in, out, count); }
}
