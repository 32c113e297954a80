/*
 * Maps the host's values of 0 to 1 onto the plug-in's plain range and back, and holds the current
 * one in an atomic. A host change enters by setValue and leaves through changedByHost; a plug-in's
 * report enters by takeValueFromPlugin and goes to the JUCE listeners instead, so the two never
 * echo each other.
 */
#include "hosting/ClapParameter.h"

ClapParameter::ClapParameter (const clap_plugin_t* p, const clap_plugin_params_t* ps, const clap_param_info_t& i,
                              std::function<void (ClapParameter&, double)> changed)
    : info (i), plugin (p), params (ps), changedByHost (std::move (changed)), normalised (toNormalised (i.default_value))
{
    // The default set above stays when the plug-in can't give a current value.
    double current = 0.0;
    if (params->get_value (plugin, info.id, &current))
        normalised = toNormalised (current);
}

double ClapParameter::toPlain (float value) const
{
    return info.min_value + (info.max_value - info.min_value) * juce::jlimit (0.0, 1.0, (double) value);
}

float ClapParameter::toNormalised (double plainValue) const
{
    const auto span = info.max_value - info.min_value;
    // A range of no width would divide by zero, so it maps to 0. In a range of -24 to 24, a plain
    // 12 gives (12 + 24) / 48 = 0.75.
    return span > 0.0 ? (float) juce::jlimit (0.0, 1.0, (plainValue - info.min_value) / span) : 0.0f;
}

void ClapParameter::takeValueFromPlugin (double plainValue)
{
    normalised = toNormalised (plainValue);
    sendValueChangedMessageToListeners (normalised);
}

float ClapParameter::getValue() const { return normalised; }

void ClapParameter::setValue (float newValue)
{
    normalised = newValue;
    changedByHost (*this, toPlain (newValue));
}

float ClapParameter::getDefaultValue() const { return toNormalised (info.default_value); }

juce::String ClapParameter::getName (int maximumStringLength) const
{
    return juce::String (info.name).substring (0, maximumStringLength);
}

juce::String ClapParameter::getLabel() const { return {}; }

juce::String ClapParameter::getText (float normalisedValue, int maximumStringLength) const
{
    char text[256] {};
    if (! params->value_to_text (plugin, info.id, toPlain (normalisedValue), text, sizeof (text)))
        return {};
    return juce::String::fromUTF8 (text).substring (0, maximumStringLength);
}

float ClapParameter::getValueForText (const juce::String& text) const
{
    double plainValue = 0.0;
    // Text the plug-in can't read gives the present value, so a mistyped entry changes nothing.
    return params->text_to_value (plugin, info.id, text.toRawUTF8(), &plainValue) ? toNormalised (plainValue) : getValue();
}

int ClapParameter::getNumSteps() const
{
    if ((info.flags & CLAP_PARAM_IS_STEPPED) == 0)
        return AudioProcessorParameter::getNumSteps();
    // Both ends count: a range of 0 to 1 has 2 steps, which isBoolean() takes as a switch, and 0
    // to 3 has 4.
    return (int) (info.max_value - info.min_value) + 1;
}

bool ClapParameter::isDiscrete() const { return (info.flags & CLAP_PARAM_IS_STEPPED) != 0; }
bool ClapParameter::isBoolean() const { return isDiscrete() && getNumSteps() == 2; }
bool ClapParameter::isAutomatable() const { return (info.flags & CLAP_PARAM_IS_AUTOMATABLE) != 0; }
juce::String ClapParameter::getParameterID() const { return juce::String (info.id); }
