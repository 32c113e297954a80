#include "processor/KrumbAudioProcessor.h"
#include "support/ParameterContract.h"

#include <gtest/gtest.h>

TEST (Parameters, NamesOrderDefaultsAndSteps)
{
    KrumbAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), (int) ParameterContract::rows.size());

    for (size_t i = 0; i < ParameterContract::rows.size(); ++i)
    {
        const auto& e = ParameterContract::rows[i];
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (params[(int) i]);
        ASSERT_NE (parameter, nullptr) << e.id;
        EXPECT_EQ (parameter->getParameterID(), e.id);
        EXPECT_EQ (parameter->getName (100), e.name);
        EXPECT_TRUE (parameter->getLabel().isEmpty()) << e.id;
        EXPECT_TRUE (parameter->isAutomatable()) << e.id;
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), e.defaultText) << e.id;

        if (e.isSwitch)
        {
            auto* onOff = dynamic_cast<juce::AudioParameterBool*> (parameter);
            ASSERT_NE (onOff, nullptr) << e.id;
            EXPECT_EQ (onOff->get(), e.defaultValue != 0.0) << e.id;
            continue;
        }

        // The documented constants are single-precision floats: the float nearest to each.
        auto* continuous = dynamic_cast<juce::AudioParameterFloat*> (parameter);
        ASSERT_NE (continuous, nullptr) << e.id;
        EXPECT_EQ (continuous->range.start, (float) e.minimum) << e.id;
        EXPECT_EQ (continuous->range.end, (float) e.maximum) << e.id;
        EXPECT_EQ (continuous->range.interval, (float) e.step) << e.id;
        EXPECT_EQ (continuous->range.skew, 1.0f) << e.id;
        EXPECT_EQ (continuous->get(), (float) e.defaultValue) << e.id;
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (e.id)->load(), (float) e.defaultValue) << e.id; // after the step snap
    }
}

TEST (Parameters, HostTextsAndTyping)
{
    KrumbAudioProcessor processor;
    auto* twist = processor.apvts.getParameter ("twist");
    auto* gain = processor.apvts.getParameter ("gain");

    EXPECT_EQ (twist->getText (twist->getValue(), 1024), "0.5000");
    EXPECT_EQ (gain->getText (gain->getValue(), 1024), "0.0");

    gain->setValueNotifyingHost (gain->getValueForText ("-30"));
    EXPECT_EQ (gain->getText (gain->getValue(), 1024), "-24.0");
}

TEST (Parameters, ValuesAreLimitedAndSnappedToTheStep)
{
    KrumbAudioProcessor processor;
    auto* gain = processor.apvts.getParameter ("gain");
    auto* twist = processor.apvts.getParameter ("twist");
    auto real = [&] (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); };

    gain->setValueNotifyingHost (0.5f);
    EXPECT_FLOAT_EQ (real ("gain"), -6.0f);
    gain->setValueNotifyingHost (gain->convertTo0to1 (-3.14f));
    EXPECT_FLOAT_EQ (real ("gain"), -3.1f);
    gain->setValueNotifyingHost (7.0f);
    EXPECT_FLOAT_EQ (real ("gain"), 12.0f);

    twist->setValueNotifyingHost (0.123456f);
    EXPECT_FLOAT_EQ (real ("twist"), 0.1235f);
    twist->setValueNotifyingHost (-3.0f);
    EXPECT_EQ (real ("twist"), 0.0f);
}
