#include "processor/KrumbAudioProcessor.h"
#include "support/PostedCalls.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

// "nan" in a chunk or a preset file is text that a number parser reads as NaN. Such a value
// counts as missing, so NaN never reaches a parameter and, through it, the host.
namespace
{
    void expectEveryParameterFinite (KrumbAudioProcessor& p)
    {
        for (auto* parameter : p.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (20);
    }

    float realValue (KrumbAudioProcessor& p, const char* id) { return p.apvts.getRawParameterValue (id)->load(); }
}

TEST (NotANumber, InAChunkGivesTheDefault)
{
    KrumbAudioProcessor processor;
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (0.8f);

    juce::XmlElement state ("KrumbState");
    state.setAttribute ("uiScale", "nan");
    for (const auto& [id, value] : { std::pair { "twist", "nan" }, { "gain", "-NaN" }, { "growl", "0.125" } })
    {
        auto* param = state.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (state, chunk);

    processor.uiScale = 0.7f;
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    runPostedCalls();

    EXPECT_FLOAT_EQ (realValue (processor, "twist"), 0.5f);
    EXPECT_FLOAT_EQ (realValue (processor, "gain"), 0.0f);
    EXPECT_FLOAT_EQ (realValue (processor, "growl"), 0.125f);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 1.0f);
    expectEveryParameterFinite (processor);
}

TEST (NotANumber, InAPresetFileLeavesTheParameterAsItWas)
{
    TemporaryHome home;
    KrumbAudioProcessor processor;
    auto* twist = processor.apvts.getParameter ("twist");
    twist->setValueNotifyingHost (0.7f);

    const auto file = processor.getUserPresetFolder().getChildFile ("Odd.xml");
    ASSERT_TRUE (file.create().wasOk());
    ASSERT_TRUE (file.replaceWithText ("<KrumbState><PARAM id=\"twist\" value=\"nan\"/>"
                                       "<PARAM id=\"mix\" value=\"NAN\"/><PARAM id=\"mix\" value=\"0.25\"/>"
                                       "<PARAM id=\"growl\" value=\"0.9\"/></KrumbState>"));

    ASSERT_TRUE (processor.loadPresetFile (file, false));
    EXPECT_FLOAT_EQ (realValue (processor, "twist"), 0.7f);
    EXPECT_FLOAT_EQ (realValue (processor, "mix"), 0.25f);
    EXPECT_FLOAT_EQ (realValue (processor, "growl"), 0.9f);
    EXPECT_TRUE (processor.matchesBaseline());
    expectEveryParameterFinite (processor);

    processor.restoreBaselineFromPreset ("Odd");
    EXPECT_TRUE (processor.matchesBaseline());
}
