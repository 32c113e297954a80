#include "desktop/KeyLog.h"

KeyLog::KeyLog (const juce::File& f) : file (f)
{
    file.replaceWithText ({});
}

bool KeyLog::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    file.appendText (key.getTextDescription() + "\n");
    return true;
}
