#include "host/HostParameters.h"
#include "processor/ParameterIds.h"

#include <cmath>
#include <cstdlib>

namespace HostParameters
{
    juce::AudioProcessorParameter* find (juce::AudioProcessor& processor, const juce::String& id)
    {
        const auto& parameters = processor.getParameters();

        for (size_t index = 0; index < ParameterIds::all.size(); ++index)
            if (id == ParameterIds::all[index])
                return (int) index < parameters.size() ? parameters[(int) index] : nullptr;

        return nullptr;
    }

    double realValueAt (const juce::AudioProcessorParameter& parameter, float normalised)
    {
        if (const auto number = parseNumber (parameter.getText (normalised, 64).trim()))
            return *number;

        return normalised >= 0.5f ? 1.0 : 0.0;
    }

    Applied setRealValue (juce::AudioProcessorParameter& parameter, double value)
    {
        const double atZero = realValueAt (parameter, 0.0f);
        const double atOne = realValueAt (parameter, 1.0f);
        const double minimum = std::min (atZero, atOne), maximum = std::max (atZero, atOne);
        const double limitedValue = juce::jlimit (minimum, maximum, value);

        // A switch has no numeric text to parse; its normalised value is the 0..1 value itself.
        const bool hasNumericText = parseNumber (parameter.getText (0.0f, 64).trim()).has_value();
        const float normalised = hasNumericText ? parameter.getValueForText (juce::String (limitedValue, 9))
                                                : (float) ((limitedValue - atZero) / (atOne - atZero));
        parameter.setValue (normalised);

        return { realValueAt (parameter, normalised), limitedValue != value, minimum, maximum };
    }

    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto utf8 = text.toStdString();
        if (utf8.empty())
            return std::nullopt;

        char* end = nullptr;
        const double value = std::strtod (utf8.c_str(), &end);

        if (end != utf8.c_str() + utf8.size() || ! std::isfinite (value))
            return std::nullopt;

        return value;
    }
}
