#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// krumb-render: renders an audio file, or the built-in demo loop, through the Krumb VST3 bundle
// into an audio file. args are the command-line arguments after the program name; the result is
// the process exit code. Bad input gives one line on err, a non-zero result and no output file.
int runRenderCommand (const juce::StringArray& args, std::ostream& out, std::ostream& err);
