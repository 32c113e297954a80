// The avx512 variant of the engine's tanh (compiled with its own instruction-set options).
#define TANH_VECTOR_BYTES 64
#include "TanhLanes.h"
#include "TanhVariants.h"

namespace vectortanh
{
    void tanhArrayAvx512 (const float* in, float* out, int count) noexcept { tanhArrayLanes (in, out, count); }
}
