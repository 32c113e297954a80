#include "host/AudioFileTestSupport.h"
#include "host/ClapTestSupport.h"
#include "support/CommandRun.h"

#include <gtest/gtest.h>

// krumb-render renders through the built Krumb.clap what it renders through the built Krumb.vst3:
// the same file, byte for byte, for the demo with a factory preset and values set on top, and for
// an input file in mono.
TEST (ClapRender, TheRendererRendersThroughTheClapWhatItRendersThroughTheVst3)
{
    const auto folder = juce::File::createTempFile ("clap-render");
    ASSERT_TRUE (folder.createDirectory());

    const auto input = folder.getChildFile ("mono.wav");
    juce::WavAudioFormat wav;
    writeAudio (input, wav, makeTestSignal (1, 30000, 44100.0), 44100.0, 24);

    struct Case { const char* name; juce::StringArray arguments; };
    const Case cases[] {
        { "demo", { "--demo", "{out}", "--preset", "Machine Jam", "--set", "gain=-4.2", "--set", "twist=0.85", "--bits", "float" } },
        { "mono input", { input.getFullPathName(), "{out}", "--set", "pitch=0.1", "--set", "bypass=0" } },
    };
    for (const auto& c : cases)
    {
        juce::MemoryBlock renders[2];
        int i = 0;
        for (const auto& plugin : { builtBundle(), builtClap() })
        {
            const auto output = folder.getChildFile (juce::String (c.name).replaceCharacter (' ', '-') + "-" + plugin.getFileExtension().substring (1) + ".wav");
            juce::StringArray command { KRUMB_RENDER_PATH, "--plugin", plugin.getFullPathName(), "--quiet" };
            for (const auto& argument : c.arguments)
                command.add (argument == "{out}" ? output.getFullPathName() : argument);
            const auto run = runCommand (command, 120000);
            ASSERT_EQ (run.exitCode, 0) << c.name << ": " << run.output;
            ASSERT_TRUE (output.loadFileAsData (renders[i++])) << c.name;
        }
        EXPECT_GT (renders[0].getSize(), 40000u) << c.name;
        EXPECT_EQ (renders[0], renders[1]) << c.name;
    }
    folder.deleteRecursively();
}
