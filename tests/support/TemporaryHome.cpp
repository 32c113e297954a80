#include "support/TemporaryHome.h"

#include <cstdlib>

namespace
{
    juce::String readEnvironment (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String();
    }
}

TemporaryHome::TemporaryHome()
    : root (juce::File::getSpecialLocation (juce::File::tempDirectory)
                .getNonexistentChildFile ("krumb-home-", "", false)),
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
