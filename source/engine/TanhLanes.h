// The single-precision hyperbolic tangent of glibc 2.36 (sysdeps/ieee754/flt-32/s_tanhf.c with
// the parts of s_expm1f.c that it reaches), evaluated lane by lane so that every lane gives the
// very bits the C library's scalar tanhf gives, for every input and in both denormal modes.
//
// Derived from glibc, which is LGPL-2.1-or-later and carries this notice for these files:
//   Copyright (C) 1993 by Sun Microsystems, Inc. All rights reserved.
//   Developed at SunPro, a Sun Microsystems, Inc. business.
//   Permission to use, copy, modify, and distribute this software is freely granted,
//   provided that this notice is preserved.
//
// Every operation keeps glibc's operands and order; the branches become per-lane selections.
// Files that include this header must be compiled with -ffp-contract=off (a fused multiply-add
// would round differently) and must first define TANH_VECTOR_BYTES, the width of their vectors.
// Everything here has internal linkage, so each instruction-set variant keeps its own copy.
#pragma once

#include <cstdint>
#include <cstring>

namespace
{
    typedef float Floats __attribute__ ((vector_size (TANH_VECTOR_BYTES)));
    typedef std::int32_t Ints __attribute__ ((vector_size (TANH_VECTOR_BYTES)));
    typedef std::uint32_t Bits __attribute__ ((vector_size (TANH_VECTOR_BYTES)));

    constexpr int lanes = (int) (sizeof (Floats) / sizeof (float));

    inline Bits bitsOf (Floats x) { return (Bits) x; }
    inline Floats floatsOf (Bits b) { return (Floats) b; }

    // expm1f(a) for the arguments tanhf passes: a = 2|x| with 1 <= |x| < 22, or a = -2|x| with
    // 2^-55 <= |x| < 1. Only the branches these arguments reach are evaluated (k = 0, k = -1,
    // k <= -2, 2 <= k < 23, 23 <= k <= 56 and k > 56); k = +1 and the overflow filters are not.
    inline Floats expm1ForTanh (Floats a)
    {
        const float ln2Hi = 6.9313812256e-01f, ln2Lo = 9.0580006145e-06f, invLn2 = 1.4426950216e+00f;
        const float q1 = -3.3333335072e-02f, q2 = 1.5873016091e-03f, q3 = -7.9365076090e-05f,
                    q4 = 4.0082177293e-06f, q5 = -2.0109921195e-07f;

        const Ints hx = (Ints) (bitsOf (a) & 0x7fffffffu);
        const Ints negative = (Ints) bitsOf (a) < 0;

        // Argument reduction for |a| > ln2 / 2. Between ln2 / 2 and 1.5 ln2 only negative
        // arguments occur here, which glibc reduces with k = -1.
        const Ints reduced = hx > 0x3eb17218;
        const Ints nearLn2 = hx < 0x3f851592;
        const Floats kRounded = invLn2 * a + (negative ? Floats {} - 0.5f : Floats {} + 0.5f);
        const Ints kWide = __builtin_convertvector (kRounded, Ints);
        const Floats tk = __builtin_convertvector (kWide, Floats);
        const Floats hi = nearLn2 ? a + ln2Hi : a - tk * ln2Hi;
        const Floats lo = nearLn2 ? Floats {} + (-ln2Lo) : tk * ln2Lo;
        const Floats reducedX = hi - lo;
        const Floats c = (hi - reducedX) - lo;

        const Floats x = reduced ? reducedX : a;
        const Ints k = reduced ? (nearLn2 ? Ints {} - 1 : kWide) : Ints {};

        // x is now in the primary range.
        const Floats hfx = 0.5f * x;
        const Floats hxs = x * hfx;
        const Floats r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
        const Floats t = 3.0f - r1 * hfx;
        const Floats e = hxs * ((r1 - t) / (6.0f - x * t));

        const Floats noReduction = x - (x * e - hxs);

        const Floats ek = (x * (e - c) - c) - hxs;
        const Floats minusOne = 0.5f * (x - ek) - 0.5f;

        // Adding k to a float's exponent, as glibc does with the bit pattern (wrapping arithmetic).
        const Bits kExponent = (Bits) k << 23;
        const Floats wide = floatsOf (bitsOf (1.0f - (ek - x)) + kExponent) - 1.0f;            // k <= -2 or k > 56
        const Floats twoToMinusK = floatsOf ((0x7fu - (Bits) k) << 23);                          // 2^-k for 2 <= k <= 56
        const Floats small = floatsOf (bitsOf ((1.0f - twoToMinusK) - (ek - x)) + kExponent);  // 2 <= k < 23
        const Floats middle = floatsOf (bitsOf ((x - (ek + twoToMinusK)) + 1.0f) + kExponent); // 23 <= k <= 56

        Floats result = (k <= -2 || k > 56) ? wide : (k < 23 ? small : middle);
        result = k == -1 ? minusOne : result;
        result = k == 0 ? noReduction : result;
        return hx < 0x33000000 ? a : result; // |a| < 2^-25: a itself
    }

    inline Floats tanhLanes (Floats x)
    {
        const Ints jx = (Ints) bitsOf (x);
        const Ints ix = jx & 0x7fffffff;
        const Floats magnitude = floatsOf ((Bits) ix);

        // |x| >= 1: 1 - 2 / (expm1(2|x|) + 2); below: -expm1(-2|x|) / (expm1(-2|x|) + 2).
        const Ints atLeastOne = ix >= 0x3f800000;
        const Floats t = expm1ForTanh (atLeastOne ? 2.0f * magnitude : -2.0f * magnitude);
        const Floats quotient = (atLeastOne ? Floats {} + 2.0f : -t) / (t + 2.0f);
        Floats z = atLeastOne ? 1.0f - quotient : quotient;

        z = ix >= 0x41b00000 ? Floats {} + (1.0f - 1.0e-30f) : z; // |x| >= 22: 1 (inexact)
        Floats result = jx >= 0 ? z : -z;

        // |x| < 2^-55, zero included: x * (1 + x), which is x, or 0 for a denormal when denormals
        // are treated as zero.
        result = ix < 0x24000000 ? x * (1.0f + x) : result;

        // Infinities and NaNs: 1/x + 1 or 1/x - 1 by the sign bit (+-1, or the NaN itself, quieted).
        const Floats reciprocal = 1.0f / x;
        return ix >= 0x7f800000 ? (jx >= 0 ? reciprocal + 1.0f : reciprocal - 1.0f) : result;
    }

    // out[i] = tanh(in[i]) for i < count; in and out may be the same array.
    inline void tanhArrayLanes (const float* in, float* out, int count)
    {
        int i = 0;
        for (; i + lanes <= count; i += lanes)
        {
            Floats x;
            std::memcpy (&x, in + i, sizeof x);
            const Floats y = tanhLanes (x);
            std::memcpy (out + i, &y, sizeof y);
        }

        if (i < count)
        {
            Floats x {};
            std::memcpy (&x, in + i, sizeof (float) * (size_t) (count - i));
            const Floats y = tanhLanes (x);
            std::memcpy (out + i, &y, sizeof (float) * (size_t) (count - i));
        }
    }
}
