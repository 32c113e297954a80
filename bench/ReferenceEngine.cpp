#include "ReferenceEngine.h"

#include <algorithm>
#include <cmath>

namespace
{
    float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

    // JUCE's Decibels::decibelsToGain with its default -100 dB floor, in single precision.
    float decibelsToGain (float dB) noexcept { return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f; }

    int wrapIndex (int x, int n) noexcept { return ((x % n) + n) % n; }

    // For indices known to lie within one buffer length of the buffer: a compare instead of the
    // integer divisions of wrapIndex, which would dominate the per-sample cost.
    int wrapOnce (int x, int n) noexcept { return x >= n ? x - n : (x < 0 ? x + n : x); }
}

float ReferenceEngine::softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude <= 0.9f)
        return x;

    const float shaped = 0.9f + 0.6f * std::tanh ((magnitude - 0.9f) / 0.6f);
    return x < 0.0f ? -shaped : shaped;
}

void ReferenceEngine::prepare (double newSampleRate, int maxBlockSize)
{
    if (prepared && std::abs (newSampleRate - sampleRate) < 1e-6 && maxBlockSize <= blockCapacity)
        return;

    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockCapacity = std::max (64, maxBlockSize);
    captureBuffer.resize ((size_t) std::max (1, (int) sampleRate));

    computeCoefficients();

    prepared = true;
    airFilter.z1 = airFilter.z2 = 0.0f;
    std::fill (captureBuffer.begin(), captureBuffer.end(), 0.0f);

    writeIndex = sliceLength = sliceStart = samplesLeft = repeatsLeft = 0;
    reversed = false;
    rate = 1.0f;
    readPosition = 0.0f;

    random.setSeed (randomSeed);
    resetSmoothers();
}

void ReferenceEngine::computeCoefficients()
{
    // Time constants of 5 ms (bypass) and 10 ms (mix, gain): quotient in double, the rest in float.
    bypassCoeff = 1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.005)));
    mixGainCoeff = 1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.01)));

    // Up to 11 kHz, 5500 Hz is at or above the Nyquist frequency: there is no band above it to
    // pass, and the high-pass below would be unstable there (poles outside the unit circle).
    if (sampleRate <= 2.0 * 5500.0)
    {
        airFilter = Biquad { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        return;
    }

    // RBJ high-pass at 5500 Hz, Q 0.7 (the divisor is 2Q as a float), in double precision.
    const double w0 = 34557.51918948772 / sampleRate;
    const double alpha = std::sin (w0) / 1.399999976158142;
    const double cosW0 = std::cos (w0);
    const double a0 = 1.0 + alpha;

    airFilter.b0 = (float) ((1.0 + cosW0) * 0.5 / a0);
    airFilter.b1 = (float) (-(1.0 + cosW0) / a0);
    airFilter.b2 = airFilter.b0;
    airFilter.a1 = (float) (-2.0 * cosW0 / a0);
    airFilter.a2 = (float) ((1.0 - alpha) / a0);
}

void ReferenceEngine::resetSmoothers()
{
    smoothedBypass = bypassed ? 1.0f : 0.0f;
    smoothedMix = clamp01 (mix);
    smoothedGain = decibelsToGain (gain); // deliberately the unlimited value
    envelope = 0.0f;
}

void ReferenceEngine::chooseNextPass (float T, float R2, float reverseChance, float pitchChance)
{
    if (repeatsLeft > 0)
    {
        --repeatsLeft;
        readPosition = 0.0f;
        samplesLeft = sliceLength;
        return;
    }

    const int n = (int) captureBuffer.size();

    const float r1 = random.nextFloat();
    const float seconds = r1 * ((0.22f - T * 0.15f) - 0.03f) + 0.03f;
    int length = (int) ((double) seconds * sampleRate);
    const int minimum = (int) (sampleRate * 0.015);
    length = length < minimum ? minimum : std::min (length, n / 2);

    sliceLength = length;
    samplesLeft = length;
    readPosition = 0.0f;
    sliceStart = wrapIndex (writeIndex - length + n, n);

    const float r2 = random.nextFloat();
    repeatsLeft = std::clamp (1 - (int) (r2 * ((T * -6.0f) * R2)), 1, 13);

    const float r3 = random.nextFloat();
    reversed = reverseChance > r3;

    const float r4 = random.nextFloat();
    rate = pitchChance > r4 ? rateTable[random.nextInt (4)] : 1.0f;
}

void ReferenceEngine::process (float* left, float* right, int numSamples)
{
    const float T = clamp01 (twist);
    const float R2 = 2.0f * clamp01 (repeat);
    const float reverseChance = clamp01 ((T * 0.6f) * (clamp01 (reverse) / 0.3f));
    const float pitchChance = clamp01 ((2.0f * clamp01 (pitch)) * (T * 0.7f));

    const float G = clamp01 (growl);
    const float A = clamp01 (air);
    const float M = clamp01 (mix);
    const float gainTarget = std::pow (10.0f, std::clamp (gain, -24.0f, 12.0f) * 0.05f);
    const float bypassTarget = bypassed ? 1.0f : 0.0f;
    const float drive = G * 5.0f + 1.0f;
    const float growlNorm = 1.0f / std::tanh (std::max (drive * 0.6f, 1.0f));

    const int n = (int) captureBuffer.size();
    const float fadeLength = (float) sampleRate * 0.002f;
    float* const capture = captureBuffer.data();

    for (int i = 0; i < numSamples; ++i)
    {
        // capture
        const float L = left[i];
        const float R = right != nullptr ? right[i] : L;
        const float mono = right != nullptr ? (R + L) * 0.5f : L;

        // A non-finite sample is recorded as silence: kept, it would come back in every later
        // slice and turn the air filter's state non-finite for good.
        const float kept = std::isfinite (mono) ? mono : 0.0f;

        capture[writeIndex] = kept;
        writeIndex = wrapOnce (writeIndex + 1, n);

        // scheduling
        if (samplesLeft <= 0)
            chooseNextPass (T, R2, reverseChance, pitchChance);

        // slice read, with linear interpolation and the fade window
        const float length = (float) sliceLength;
        const float p = reversed ? (length - 1.0f) - readPosition : readPosition;
        const float clampedP = p < 0.0f ? 0.0f : std::min (length - 1.001f, p);
        const int i0 = wrapOnce (sliceStart + (int) clampedP, n); // the offset is below half the buffer
        const int i1 = wrapOnce (i0 + 1, n);
        const float frac = clampedP - std::floor (clampedP);
        const float s = (1.0f - frac) * capture[i0] + frac * capture[i1];
        const float w = clamp01 (std::min (readPosition * rate, (float) samplesLeft) / fadeLength);

        // the pass moves on; a pass faster than rate 1 ends at the slice's end
        readPosition += rate;
        samplesLeft -= 1;
        if (readPosition >= length)
            samplesLeft = 0;

        // shaping: saturation and growl
        float v = std::tanh (s * w * 1.8f) * 1.2f;
        if (G > 0.001f)
            v = std::tanh (v * drive) * growlNorm;

        // air band, a high-passed copy of the dry input (the filter always runs)
        const float y = kept * airFilter.b0 + airFilter.z1;
        airFilter.z1 = (kept * airFilter.b1 - y * airFilter.a1) + airFilter.z2;
        airFilter.z2 = kept * airFilter.b2 - y * airFilter.a2;
        if (! (std::isfinite (airFilter.z1) && std::isfinite (airFilter.z2)))
            airFilter.z1 = airFilter.z2 = 0.0f; // overflowed on a huge input: start afresh
        if (A > 0.001f)
            v = v + (A * y) * 1.4f;

        // activity envelope
        const float target = std::min (std::abs (v) * 2.4f, 1.0f) * w;
        envelope += (target - envelope) * (target > envelope ? 0.35f : 0.015f);

        // smoothers
        smoothedMix += (M - smoothedMix) * mixGainCoeff;
        if (std::abs (smoothedMix - M) < 1e-5f)
            smoothedMix = M;

        smoothedGain += (gainTarget - smoothedGain) * mixGainCoeff;
        if (std::abs (smoothedGain - gainTarget) < 1e-6f)
            smoothedGain = gainTarget;

        smoothedBypass += (bypassTarget - smoothedBypass) * bypassCoeff;
        if (std::abs (smoothedBypass - bypassTarget) < 1e-4f)
            smoothedBypass = bypassTarget;

        // output
        const float cL = softClip (((1.0f - smoothedMix) * L + smoothedMix * v) * smoothedGain);
        left[i] = (L - cL) * smoothedBypass + cL;

        if (right != nullptr)
        {
            const float cR = softClip (((1.0f - smoothedMix) * R + smoothedMix * v) * smoothedGain);
            right[i] = (R - cR) * smoothedBypass + cR;
        }
    }
}
