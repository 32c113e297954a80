// The neon variant of the engine's tanh, for 64-bit ARM (its vectors are NEON's 128 bits).
#define TANH_VECTOR_BYTES 16
#include "TanhLanes.h"
#include "TanhVariants.h"

namespace vectortanh
{
    void tanhArrayNeon (const float* in, float* out, int count) noexcept { tanhArrayLanes (in, out, count); }
}
