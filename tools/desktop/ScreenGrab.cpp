#include "ScreenGrab.h"

namespace ScreenGrab
{
    juce::String savePng (juce::Rectangle<int> area, const juce::File& png)
    {
        constexpr int timeoutMs = 20000;
        const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight())
                              + "+" + juce::String (area.getX()) + "+" + juce::String (area.getY());

        png.deleteFile();
        juce::ChildProcess import;
        if (! import.start (juce::StringArray { "import", "-silent", "-window", "root", "-crop", geometry, "+repage",
                                                "png:" + png.getFullPathName() }))
            return "cannot run ImageMagick's import";

        // Its few lines of messages fit in the pipe, so they can be read once it has finished.
        if (! import.waitForProcessToFinish (timeoutMs))
        {
            import.kill();
            png.deleteFile();
            return "ImageMagick's import did not finish";
        }

        if (import.getExitCode() != 0 || png.getSize() == 0)
        {
            png.deleteFile();
            const auto messages = import.readAllProcessOutput().trim();
            return "ImageMagick's import failed" + (messages.isNotEmpty() ? ": " + messages.upToFirstOccurrenceOf ("\n", false, false) : juce::String());
        }

        return {};
    }
}
