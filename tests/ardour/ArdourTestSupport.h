#pragma once

#include "support/CommandRun.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

// What the lifecycle probe (LifecycleProbe.c) wrote while a host ran it: its own lines and the
// host's ("host: ..."), in order.
class ProbeLog
{
public:
    explicit ProbeLog (const juce::File& file);

    const juce::StringArray& lines() const { return all; }

    // The index of the first line from `from` on that starts with `start`, or -1.
    int find (const juce::String& start, int from = 0) const;

    // The lines from `from` up to (not including) `to`.
    juce::StringArray between (int from, int to) const;

    // The frames, counted since the last activation, at which the first sound of the n-th bounce
    // (from 0) reached the probe; -1 if it never did.
    juce::int64 firstSoundOfBounce (int n) const;

private:
    juce::StringArray all;
};

// The frames since the last activation in a probe line ("first sound at frame 102400 since
// activate", "run 4096 frames, free-wheeling 1, 4096 frames since activate"), or -1.
juce::int64 framesSinceActivation (const juce::String& probeLine);

// What krumb-render makes of the input after `silentFrames` of silence, from the first sample of
// the input on: the same length as the input. values are krumb-render's --set arguments.
juce::AudioBuffer<float> krumbRenderAfterSilence (const juce::File& work, const juce::AudioBuffer<float>& input, juce::int64 silentFrames,
                                                  const juce::StringArray& values);

// The first frame at which two renders differ in any channel, or -1 when they are equal sample
// for sample (renders of different shapes differ at frame 0).
int firstDifferingFrame (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
