#include "processor/KrumbAudioProcessor.h"

#include <gtest/gtest.h>

TEST (Parameters, NamesOrderDefaultsAndSteps)
{
    struct Expected { const char* id; const char* name; float min, max, step, defaultValue; };
    const Expected table[] {
        { "twist", "Twist", 0.0f, 1.0f, 0.0001f, 0.5f },
        { "repeat", "Repeat", 0.0f, 1.0f, 0.0001f, 0.5f },
        { "pitch", "Pitch", 0.0f, 1.0f, 0.0001f, 0.5f },
        { "reverse", "Reverse", 0.0f, 1.0f, 0.0001f, 0.3f },
        { "growl", "Growl", 0.0f, 1.0f, 0.0001f, 0.3f },
        { "air", "Air", 0.0f, 1.0f, 0.0001f, 0.25f },
        { "mix", "Mix", 0.0f, 1.0f, 0.0001f, 1.0f },
        { "gain", "Output", -24.0f, 12.0f, 0.1f, 0.0f },
    };

    KrumbAudioProcessor processor;
    const auto& params = processor.getParameters();
    ASSERT_EQ (params.size(), 9);

    for (int i = 0; i < 8; ++i)
    {
        const auto& e = table[i];
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
        ASSERT_NE (p, nullptr) << e.id;
        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (100), e.name);
        EXPECT_TRUE (p->getLabel().isEmpty());
        EXPECT_EQ (p->range.start, e.min);
        EXPECT_EQ (p->range.end, e.max);
        EXPECT_EQ (p->range.interval, e.step);
        EXPECT_EQ (p->range.skew, 1.0f);
        EXPECT_EQ (p->get(), e.defaultValue) << e.id;
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FLOAT_EQ (processor.apvts.getRawParameterValue (e.id)->load(), e.defaultValue); // after the step snap
    }

    auto* bypass = dynamic_cast<juce::AudioParameterBool*> (params[8]);
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getParameterID(), "bypass");
    EXPECT_EQ (bypass->getName (100), "Bypass");
    EXPECT_FALSE (bypass->get());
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
