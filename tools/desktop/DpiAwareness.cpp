#include "desktop/DpiAwareness.h"

#include <juce_events/juce_events.h>

namespace DpiAwareness
{
    void becomePerMonitorAware()
    {
       #if JUCE_WINDOWS
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
       #endif
    }
}
