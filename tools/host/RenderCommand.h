#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// Whether the renderer's output and errors go to a terminal (or a console window), where
// messages are wrapped to the console's width and renders show a progress bar.
struct RenderStreams
{
    bool outputToTerminal = false;
    bool errorsToTerminal = false;
};

// krumb-render: renders audio files, or the built-in demo loop, through the Krumb VST3 bundle
// into audio files. args are the command-line arguments after the program name; the result is
// the process exit code. Each refusal is one line on err naming the file and the reason (on a
// terminal, wrapped), and nothing is written for that file. The progress bar goes to err only
// when it is a terminal and --quiet is not given.
int runRenderCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err, const RenderStreams& streams = {});
