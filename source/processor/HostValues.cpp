#include "processor/KrumbAudioProcessor.h"

#include <cmath>
#include <limits>

namespace
{
    constexpr float noHostValue = std::numeric_limits<float>::quiet_NaN();
}

void KrumbAudioProcessor::setHostValue (Parameters::Index index, float realValue) noexcept
{
    if (! std::isfinite (realValue))
        return;

    // The value the parameter would hold after the framework's setValue: limited and on a step.
    auto* parameter = parameters[index];
    hostValues[index].store (parameter->convertFrom0to1 (parameter->convertTo0to1 (realValue)), std::memory_order_release);
}

float KrumbAudioProcessor::getCurrentValue (Parameters::Index index) const noexcept
{
    const float hostValue = hostValues[index].load (std::memory_order_acquire);
    return std::isnan (hostValue) ? rawValues[index]->load() : hostValue;
}

void KrumbAudioProcessor::publishHostValues()
{
    for (size_t i = 0; i < hostValues.size(); ++i)
    {
        float value = hostValues[i].load (std::memory_order_acquire);
        if (std::isnan (value))
            continue;

        // Released only once the parameter holds it, so the engine never sees the older value;
        // a newer host value set meanwhile stays pending.
        auto* parameter = parameters[i];
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        hostValues[i].compare_exchange_strong (value, noHostValue, std::memory_order_acq_rel);
    }
}

// Another change to a parameter (the editor, a preset, a restore) replaces a pending host value;
// publishing one, which sets the same value, leaves it for publishHostValues to release.
void KrumbAudioProcessor::parameterValueChanged (int index, float newValue)
{
    if (index < 0 || index >= (int) hostValues.size())
        return;

    float pending = hostValues[(size_t) index].load (std::memory_order_acquire);
    if (std::isnan (pending))
        return;

    if (parameters[(size_t) index]->convertFrom0to1 (newValue) != pending)
        hostValues[(size_t) index].compare_exchange_strong (pending, noHostValue, std::memory_order_acq_rel);
}

void KrumbAudioProcessor::startFromSilence()
{
    if (! engine.prepared)
        return;

    engine.reset();
    smoothersStartAtNextBlock = true;
}
