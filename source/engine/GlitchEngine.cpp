#include "GlitchEngine.h"
#include "VectorTanh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>

namespace
{
    float clamp01 (float x) noexcept { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

    // JUCE's Decibels::decibelsToGain with its default -100 dB floor, in single precision.
    float decibelsToGain (float dB) noexcept { return dB > -100.0f ? std::pow (10.0f, dB * 0.05f) : 0.0f; }

    // The air band's high-pass, from the RBJ cookbook: cut-off 5500 Hz, Q 0.7.
    constexpr double pi = 3.141592653589793238462643383279502884;
    constexpr double airCutoff = 5500.0;
    constexpr float airQ = 0.7f;

    // w0 = 2π f0 / fs: the cut-off in radians per second, 2π × 5500 = 34557.51918948772 in double
    // precision, over the sample rate.
    constexpr double twoPiAirCutoff = 2.0 * pi * airCutoff;

    // alpha = sin w0 / 2Q, with Q held in single precision like the engine's other constants:
    // the divisor is 2Q = 1.4f widened to double, 1.399999976158142, not the double nearest 1.4.
    constexpr double twiceAirQ = (double) (2.0f * airQ);

    std::uint32_t bitsOfFloat (float x) noexcept
    {
        std::uint32_t b;
        std::memcpy (&b, &x, sizeof b);
        return b;
    }

    float floatFromBits (std::uint32_t b) noexcept
    {
        float x;
        std::memcpy (&x, &b, sizeof x);
        return x;
    }

    int wrapIndex (int x, int n) noexcept { return ((x % n) + n) % n; }

    // For indices known to lie within one buffer length of the buffer: a compare instead of the
    // integer divisions of wrapIndex, which would dominate the per-sample cost.
    int wrapOnce (int x, int n) noexcept { return x >= n ? x - n : (x < 0 ? x + n : x); }
}

float GlitchEngine::softClip (float x) noexcept
{
    const float magnitude = std::abs (x);
    if (magnitude <= 0.9f)
        return x;

    const float shaped = 0.9f + 0.6f * vectortanh::tanh ((magnitude - 0.9f) / 0.6f);
    return x < 0.0f ? -shaped : shaped;
}

void GlitchEngine::prepare (double newSampleRate, int maxBlockSize)
{
    if (prepared && std::abs (newSampleRate - sampleRate) < 1e-6 && maxBlockSize <= blockCapacity)
        return;

    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
    blockCapacity = std::max (64, maxBlockSize);
    captureBuffer.resize ((size_t) std::max (1, (int) (sampleRate * captureSeconds)));

    computeCoefficients();

    prepared = true;
    reset();
}

void GlitchEngine::reset() noexcept
{
    airFilter.z1 = airFilter.z2 = 0.0f;
    std::fill (captureBuffer.begin(), captureBuffer.end(), 0.0f);

    writeIndex = sliceLength = sliceStart = samplesLeft = repeatsLeft = 0;
    reversed = false;
    rate = 1.0f;
    readPosition = 0.0f;

    random.setSeed (randomSeed);
    startSmoothers();
    envelope = 0.0f;
}

void GlitchEngine::computeCoefficients()
{
    // Time constants of 5 ms (bypass) and 10 ms (mix, gain): quotient in double, the rest in float.
    bypassCoeff = 1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.005)));
    mixGainCoeff = 1.0f - std::exp ((float) (-1.0 / (sampleRate * 0.01)));

    // Up to 11 kHz, the cut-off is at or above the Nyquist frequency: there is no band above it to
    // pass, and the high-pass below would be unstable there (poles outside the unit circle).
    if (sampleRate <= 2.0 * airCutoff)
    {
        airFilter = Biquad { 0.0f, 0.0f, 0.0f, 0.0f, 0.0f };
        return;
    }

    // In double precision, stored as floats.
    const double w0 = twoPiAirCutoff / sampleRate;
    const double alpha = std::sin (w0) / twiceAirQ;
    const double cosW0 = std::cos (w0);
    const double a0 = 1.0 + alpha;

    airFilter.b0 = (float) ((1.0 + cosW0) * 0.5 / a0);
    airFilter.b1 = (float) (-(1.0 + cosW0) / a0);
    airFilter.b2 = airFilter.b0;
    airFilter.a1 = (float) (-2.0 * cosW0 / a0);
    airFilter.a2 = (float) ((1.0 - alpha) / a0);
}

void GlitchEngine::startSmoothers() noexcept
{
    smoothedBypass = bypassed ? 1.0f : 0.0f;
    smoothedMix = clamp01 (mix);
    smoothedGain = decibelsToGain (gain); // deliberately the unlimited value
}

void GlitchEngine::chooseNextPass (float T, float R2, float reverseChance, float pitchChance)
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

// The per-call constants that need pow and tanh are kept for the last parameter value: hosts
// with small blocks would otherwise pay for them many times per millisecond. Same value, same bits.
float GlitchEngine::gainTargetFor (float limitedGain) noexcept
{
    if (! (limitedGain == cachedGain.argument))
        cachedGain = { limitedGain, decibelsToGain (limitedGain) }; // above the floor once limited
    return cachedGain.result;
}

float GlitchEngine::growlNormFor (float drive) noexcept
{
    if (! (drive == cachedGrowlNorm.argument))
        cachedGrowlNorm = { drive, 1.0f / vectortanh::tanh (std::max (drive * 0.6f, 1.0f)) };
    return cachedGrowlNorm.result;
}

void GlitchEngine::setStageLength (int length) noexcept
{
    stageLength = std::clamp (length, 1, maxStageLength);
}

void GlitchEngine::process (float* left, float* right, int numSamples)
{
    CallValues values;
    values.T = clamp01 (twist);
    values.R2 = 2.0f * clamp01 (repeat);
    values.reverseChance = clamp01 ((values.T * 0.6f) * (clamp01 (reverse) / 0.3f));
    values.pitchChance = clamp01 ((2.0f * clamp01 (pitch)) * (values.T * 0.7f));

    values.G = clamp01 (growl);
    values.A = clamp01 (air);
    values.M = clamp01 (mix);
    values.gainTarget = gainTargetFor (std::clamp (gain, -24.0f, 12.0f));
    values.bypassTarget = bypassed ? 1.0f : 0.0f;
    values.drive = values.G * 5.0f + 1.0f;
    values.growlNorm = growlNormFor (values.drive);

    for (int start = 0; start < numSamples; start += stageLength)
        processStretch (left + start, right != nullptr ? right + start : nullptr,
                        std::min (stageLength, numSamples - start), values);
}

void GlitchEngine::processStretch (float* left, float* right, int length, const CallValues& values)
{
    readSlices (left, right, length, values);
    shapeVoice (length, values);
    addAirAndFollowActivity (length, values);
    const bool settled = moveSmoothers (length, values);
    writeOutput (left, right, length, settled);
}

// Capture, scheduling (with its random draws) and the slice read, in sample order, and the air
// band's filter. Leaves the shaping's tanh argument, the window and the air band.
void GlitchEngine::readSlices (const float* left, const float* right, int length, const CallValues& values)
{
    const int n = (int) captureBuffer.size();
    const float fadeLength = (float) sampleRate * 0.002f;
    float* const capture = captureBuffer.data();

    // The air filter runs here rather than with the other recursions: its serial chain then
    // overlaps the read's independent work.
    const Biquad f = airFilter;
    float z1 = f.z1, z2 = f.z2;

    // The pass state lives in locals for the loop: the audio pointers could otherwise alias it.
    int write = writeIndex, start = sliceStart, remaining = samplesLeft;
    float position = readPosition, passRate = rate, sliceLengthF = (float) sliceLength;
    bool backwards = reversed;

    for (int i = 0; i < length; ++i)
    {
        // capture
        const float L = left[i];
        const float mono = right != nullptr ? (right[i] + L) * 0.5f : L;

        // A non-finite sample is recorded as silence: kept, it would come back in every later
        // slice and turn the air filter's state non-finite for good.
        const float kept = std::isfinite (mono) ? mono : 0.0f;

        capture[write] = kept;
        write = wrapOnce (write + 1, n);

        // scheduling
        if (remaining <= 0)
        {
            writeIndex = write;
            samplesLeft = remaining;
            chooseNextPass (values.T, values.R2, values.reverseChance, values.pitchChance);
            start = sliceStart;
            remaining = samplesLeft;
            position = readPosition;
            passRate = rate;
            sliceLengthF = (float) sliceLength;
            backwards = reversed;
        }

        // slice read, with linear interpolation and the fade window
        const float p = backwards ? (sliceLengthF - 1.0f) - position : position;
        const float clampedP = p < 0.0f ? 0.0f : std::min (sliceLengthF - 1.001f, p);
        const int i0 = wrapOnce (start + (int) clampedP, n); // the offset is below half the buffer
        const int i1 = wrapOnce (i0 + 1, n);
        const float frac = clampedP - std::floor (clampedP);
        const float s = (1.0f - frac) * capture[i0] + frac * capture[i1];
        const float w = clamp01 (std::min (position * passRate, (float) remaining) / fadeLength);

        // the pass moves on; a pass faster than rate 1 ends at the slice's end
        position += passRate;
        remaining -= 1;
        if (position >= sliceLengthF)
            remaining = 0;

        stage.voice[i] = s * w * 1.8f;
        stage.window[i] = w;

        // the air band, a high-passed copy of the dry input (the filter always runs)
        const float y = kept * f.b0 + z1;
        z1 = (kept * f.b1 - y * f.a1) + z2;
        z2 = kept * f.b2 - y * f.a2;
        if (! (std::isfinite (z1) && std::isfinite (z2)))
            z1 = z2 = 0.0f; // overflowed on a huge input: start afresh
        stage.airBand[i] = y;
    }

    airFilter.z1 = z1;
    airFilter.z2 = z2;
    writeIndex = write;
    samplesLeft = remaining;
    readPosition = position;
}

// Shaping, over the whole stretch: v = tanh(s w 1.8) 1.2, then the growl drive.
void GlitchEngine::shapeVoice (int length, const CallValues& values)
{
    float* const voice = stage.voice;
    vectortanh::tanhArray (voice, voice, length);
    for (int i = 0; i < length; ++i)
        voice[i] = voice[i] * 1.2f;

    if (values.G > 0.001f)
    {
        for (int i = 0; i < length; ++i)
            voice[i] = voice[i] * values.drive;
        vectortanh::tanhArray (voice, voice, length);
        for (int i = 0; i < length; ++i)
            voice[i] = voice[i] * values.growlNorm;
    }
}

// The air band joins the voice, and the activity envelope follows the result.
void GlitchEngine::addAirAndFollowActivity (int length, const CallValues& values)
{
    float* const voice = stage.voice;
    const float* const window = stage.window;
    const float* const airBand = stage.airBand;
    float env = envelope;
    const bool addAir = values.A > 0.001f;
    const float A = values.A;
    const std::uint32_t attack = bitsOfFloat (0.35f), release = bitsOfFloat (0.015f);

    for (int i = 0; i < length; ++i)
    {
        float v = voice[i];
        if (addAir)
            v = v + (A * airBand[i]) * 1.4f;
        voice[i] = v;

        // Activity envelope. The attack or release factor is picked with a mask, not a branch:
        // which one applies changes at random from sample to sample.
        const float target = std::min (std::abs (v) * 2.4f, 1.0f) * window[i];
        const std::uint32_t rising = 0u - (std::uint32_t) (target > env);
        env += (target - env) * floatFromBits ((attack & rising) | (release & ~rising));
    }

    envelope = env;
}

// Once a smoother sits exactly on its target every later step leaves it there (the step adds zero
// and the snap sets the target), so settled smoothers need no loop and the output stage takes
// them as constants.
bool GlitchEngine::moveSmoothers (int length, const CallValues& values)
{
    const float M = values.M, gainTarget = values.gainTarget, bypassTarget = values.bypassTarget;
    if (smoothedMix == M && smoothedGain == gainTarget && smoothedBypass == bypassTarget)
    {
        smoothedMix = M;
        smoothedGain = gainTarget;
        smoothedBypass = bypassTarget;
        return true;
    }

    float sm = smoothedMix, sg = smoothedGain, sb = smoothedBypass;
    for (int i = 0; i < length; ++i)
    {
        sm += (M - sm) * mixGainCoeff;
        if (std::abs (sm - M) < 1e-5f)
            sm = M;

        sg += (gainTarget - sg) * mixGainCoeff;
        if (std::abs (sg - gainTarget) < 1e-6f)
            sg = gainTarget;

        sb += (bypassTarget - sb) * bypassCoeff;
        if (std::abs (sb - bypassTarget) < 1e-4f)
            sb = bypassTarget;

        stage.mix[i] = sm;
        stage.gain[i] = sg;
        stage.bypass[i] = sb;
    }
    smoothedMix = sm;
    smoothedGain = sg;
    smoothedBypass = sb;
    return false;
}

// Output, per channel: the mix and gain, the soft clipper (its tanh for all clipped samples of
// both channels at once) and the bypass crossfade.
void GlitchEngine::writeOutput (float* left, float* right, int length, bool settled)
{
    float* const channels[2] { left, right };
    const int numChannels = right != nullptr ? 2 : 1;
    const float* __restrict const voice = stage.voice;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        const float* __restrict const dry = channels[ch];
        float* __restrict const mixed = stage.mixed[ch];
        if (settled)
        {
            const float m = smoothedMix, g = smoothedGain;
            for (int i = 0; i < length; ++i)
                mixed[i] = ((1.0f - m) * dry[i] + m * voice[i]) * g;
        }
        else
        {
            for (int i = 0; i < length; ++i)
                mixed[i] = ((1.0f - stage.mix[i]) * dry[i] + stage.mix[i] * voice[i]) * stage.gain[i];
        }
    }

    // softClip for the samples beyond +-0.9 (or NaN), gathered so that tanh runs only for them.
    int clipped = 0;
    for (int ch = 0; ch < numChannels; ++ch)
        for (int i = 0; i < length; ++i)
        {
            const float magnitude = std::abs (stage.mixed[ch][i]);
            stage.clipArgument[clipped] = (magnitude - 0.9f) / 0.6f;
            stage.clipIndex[clipped] = ch * maxStageLength + i;
            clipped += magnitude <= 0.9f ? 0 : 1;
        }

    vectortanh::tanhArray (stage.clipArgument, stage.clipArgument, clipped);
    float* const mixedSamples = &stage.mixed[0][0];
    for (int j = 0; j < clipped; ++j)
    {
        float& x = mixedSamples[stage.clipIndex[j]];
        const float shaped = 0.9f + 0.6f * stage.clipArgument[j];
        // -shaped for negative x, without a branch on the (random) sign
        const std::uint32_t signFlip = (0u - (std::uint32_t) (x < 0.0f)) & 0x80000000u;
        x = floatFromBits (bitsOfFloat (shaped) ^ signFlip);
    }

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* __restrict const out = channels[ch];
        const float* __restrict const c = stage.mixed[ch];
        if (settled)
        {
            const float b = smoothedBypass;
            for (int i = 0; i < length; ++i)
                out[i] = (out[i] - c[i]) * b + c[i];
        }
        else
        {
            for (int i = 0; i < length; ++i)
                out[i] = (out[i] - c[i]) * stage.bypass[i] + c[i];
        }
    }
}
