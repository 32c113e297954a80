#include "EditorShot.h"

#include "common/CommandLine.h"
#include "desktop/DpiAwareness.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    // As a current DAW, before JUCE opens its first window.
    DpiAwareness::becomePerMonitorAware();

    // This thread is the message thread: it runs the window and drives the plug-in's editor.
    juce::ScopedJuceInitialiser_GUI juce;

    const auto parsed = ShotOptions::parse (CommandLine::arguments (argc, argv));
    if (parsed.options.help)
    {
        std::cout << ShotOptions::usage;
        return 0;
    }

    const auto error = parsed.error.isNotEmpty() ? parsed.error : takeEditorShot (parsed.options);
    if (error.isNotEmpty())
    {
        std::cerr << "krumb-editor-shot: " << error << '\n';
        return 1;
    }

    return 0;
}
