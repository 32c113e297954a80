#include "host/PendingOutput.h"
#include "host/RenderCommand.h"

#include "common/CommandLine.h"

#if JUCE_WINDOWS
 #include "render/WindowsConsole.h"
#endif

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

int main (int argc, char* argv[])
{
    // Plug-in hosting needs a message manager; this thread is its message thread.
    juce::ScopedJuceInitialiser_GUI juce;
    PendingOutput::removeOnInterrupt();
    const auto args = CommandLine::arguments (argc, argv);

   #if JUCE_WINDOWS
    const WindowsConsole console;
    if (args.isEmpty() && WindowsConsole::isOwnWindow())
    {
        WindowsConsole::introduceAndWait (std::cout);
        return 0;
    }
    const RenderStreams streams { console.outputIsConsole(), console.errorsAreConsole() };
   #else
    const RenderStreams streams { isatty (STDOUT_FILENO) != 0, isatty (STDERR_FILENO) != 0 };
   #endif

    return runRenderCommand (args, std::cout, std::cerr, streams);
}
