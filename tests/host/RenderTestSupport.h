#pragma once

#include "host/AudioFileTestSupport.h"
#include "host/BundleTestSupport.h"
#include "host/RenderCommand.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sstream>

struct CommandResult
{
    int code;
    std::string out, err;
};

inline int lineCount (const std::string& text) { return (int) std::count (text.begin(), text.end(), '\n'); }

inline bool contains (const std::string& text, const juce::String& part) { return text.find (part.toStdString()) != std::string::npos; }

// What the in-process processor makes of the same signal, set before it is prepared as the
// renderer sets the bundle: the input plus tailSamples of silence, limited to full scale when
// clipToFullScale is set (as an integer file stores it).
juce::AudioBuffer<float> expectedRender (const juce::AudioBuffer<float>& input, double sampleRate, const ParameterValues& values,
                                         int tailSamples, int blockSize = 512, bool clipToFullScale = false);

// Each test gets an empty home (so empty preset folders) with a work folder in it, and runs
// krumb-render in-process with the built bundle.
class RenderFixture : public ::testing::Test
{
protected:
    RenderFixture() { folder.createDirectory(); }

    CommandResult run (const juce::StringArray& args) const;

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }
    juce::String path (const juce::String& name) const { return file (name).getFullPathName(); }

    // The work folder's entries, sorted, hidden ones included.
    juce::StringArray folderContents() const;

    // A 32-bit float WAV input, so a rendered float file can be compared with the processor exactly.
    juce::AudioBuffer<float> writeFloatInput (const juce::String& name, int numSamples = 24000) const;

    TemporaryHome home;
    juce::File folder = home.folder().getChildFile ("work");
};
