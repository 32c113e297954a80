#include "support/TemporaryHome.h"

#include <cstdlib>
#include <unistd.h>

namespace
{
    juce::String readEnvironment (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String();
    }

    // Test processes run in parallel: a name that only checks for an existing folder could be
    // picked by two of them at once, so the process ID and a random part keep each one apart.
    juce::File uniqueFolder()
    {
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("krumb-home-" + juce::String ((int) getpid())
                           + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    }
}

TemporaryHome::TemporaryHome()
    : root (uniqueFolder()),
      previousHome (readEnvironment ("HOME")),
      previousConfig (readEnvironment ("XDG_CONFIG_HOME"))
{
    root.getChildFile (".config").createDirectory();
    setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", root.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
}

TemporaryHome::~TemporaryHome()
{
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
    root.setReadOnly (false, true);
    root.deleteRecursively();
}
