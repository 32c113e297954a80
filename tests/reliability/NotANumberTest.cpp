#include "processor/KrumbAudioProcessor.h"
#include "support/PostedCalls.h"

#include <gtest/gtest.h>

// "nan" in a chunk is text that the framework's number parser reads as NaN. A parameter value
// like that counts as missing, so the parameter gets its default and NaN never reaches the host;
// the scale reads it as 0, like any other text that is not a number, and is limited to 0.6.
// (Preset files read "nan" as 0: the preset tests cover that.)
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
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 0.6f);
    expectEveryParameterFinite (processor);
}
