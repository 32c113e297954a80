#include "FuzzSupport.h"

#include "process/TemporaryHome.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static TemporaryHome home;
    // Never destroyed: at exit the framework's own statics, made later, would already be gone.
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    return 0;
}

void require (bool holds, const char* property)
{
    if (holds)
        return;

    std::fprintf (stderr, "Property does not hold: %s\n", property);
    std::abort();
}

void requireParametersInRange (KrumbAudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const float value = parameter->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "parameters are finite and in range");
    }
}
