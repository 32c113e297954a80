#include "processor/KrumbAudioProcessor.h"

#include <cmath>

void KrumbAudioProcessor::setModulation (Parameters::Index index, float amount) noexcept
{
    if (index < modulation.size() && std::isfinite (amount))
        modulation[index].store (amount, std::memory_order_relaxed);
}

void KrumbAudioProcessor::clearModulation() noexcept
{
    for (auto& amount : modulation)
        amount.store (0.0f, std::memory_order_relaxed);
}

float KrumbAudioProcessor::modulated (Parameters::Index index, float value) const noexcept
{
    if (index >= modulation.size())
        return value;

    // Without modulation the value reaches the engine untouched, bit for bit.
    const float amount = modulation[index].load (std::memory_order_relaxed);
    if (amount == 0.0f)
        return value;

    const auto& info = Parameters::info (index);
    return juce::jlimit (info.minimum, info.maximum, value + amount);
}
