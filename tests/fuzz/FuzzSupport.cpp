#include "FuzzSupport.h"

#include "support/TemporaryHome.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    static TemporaryHome home;
    static juce::ScopedJuceInitialiser_GUI juce;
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
