#include "ardour/ArdourTestSupport.h"
#include "host/AudioFileTestSupport.h"

#include <gtest/gtest.h>

ProbeLog::ProbeLog (const juce::File& file)
{
    EXPECT_TRUE (file.existsAsFile()) << file.getFullPathName() << ": the probe wrote nothing";
    all.addLines (file.loadFileAsString());
    all.removeEmptyStrings();
}

int ProbeLog::find (const juce::String& start, int from) const
{
    for (int i = juce::jmax (0, from); i < all.size(); ++i)
        if (all[i].startsWith (start))
            return i;
    return -1;
}

juce::StringArray ProbeLog::between (int from, int to) const
{
    juce::StringArray lines;
    for (int i = juce::jmax (0, from); i < juce::jmin (to, all.size()); ++i)
        lines.add (all[i]);
    return lines;
}

juce::int64 ProbeLog::firstSoundOfBounce (int n) const
{
    int line = -1;
    for (int i = 0; i <= n; ++i)
        if ((line = find ("host: bounce starts", line + 1)) < 0)
            return -1;
    const auto sound = find ("first sound at frame", line);
    return sound < 0 || sound > find ("host: bounce done", line) ? -1 : framesSinceActivation (all[sound]);
}

juce::int64 framesSinceActivation (const juce::String& probeLine)
{
    if (probeLine.contains (" at frame "))
        return probeLine.fromFirstOccurrenceOf (" at frame ", false, false).getLargeIntValue();
    if (probeLine.contains (" frames since activate"))
        return probeLine.upToFirstOccurrenceOf (" frames since activate", false, false).fromLastOccurrenceOf (" ", false, false).getLargeIntValue();
    return -1;
}

juce::AudioBuffer<float> krumbRenderAfterSilence (const juce::File& work, const juce::AudioBuffer<float>& input, juce::int64 silentFrames,
                                                  const juce::StringArray& values)
{
    const auto channels = input.getNumChannels(), frames = input.getNumSamples();
    juce::AudioBuffer<float> padded (channels, frames + (int) silentFrames);
    padded.clear();
    for (int c = 0; c < channels; ++c)
        padded.copyFrom (c, (int) silentFrames, input, c, 0, frames);

    const auto in = work.getChildFile ("after-silence-in.wav"), out = work.getChildFile ("after-silence-out.wav");
    juce::WavAudioFormat wav;
    writeAudio (in, wav, padded, 48000.0, 32);
    juce::StringArray command { KRUMB_RENDER_PATH, in.getFullPathName(), out.getFullPathName(), "--plugin", KRUMB_VST3_BUNDLE_PATH,
                                "--bits", "float", "--tail", "0", "--quiet", "--set" };
    command.addArray (values);
    const auto render = runCommand (command);
    EXPECT_EQ (render.exitCode, 0) << render.output;

    const auto rendered = readAudio (out).audio;
    juce::AudioBuffer<float> tail (channels, frames);
    tail.clear();
    if (rendered.getNumChannels() == channels && rendered.getNumSamples() == padded.getNumSamples())
        for (int c = 0; c < channels; ++c)
            tail.copyFrom (c, 0, rendered, c, (int) silentFrames, frames);
    else
        ADD_FAILURE() << "krumb-render wrote " << rendered.getNumChannels() << " channels of " << rendered.getNumSamples() << " frames";
    return tail;
}

int firstDifferingFrame (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 0;
    for (int i = 0; i < a.getNumSamples(); ++i)
        for (int c = 0; c < a.getNumChannels(); ++c)
            if (a.getSample (c, i) != b.getSample (c, i))
                return i;
    return -1;
}
