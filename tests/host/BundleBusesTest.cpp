#include "host/BundleTestSupport.h"

#include <gtest/gtest.h>

TEST (BundleBuses, OneStereoInputAndOneStereoOutput)
{
    auto plugin = loadBuiltBundle();
    ASSERT_NE (plugin, nullptr);

    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);

    for (const bool isInput : { true, false })
    {
        const auto* bus = plugin->getBus (isInput, 0);
        EXPECT_EQ (bus->getName(), isInput ? "Input" : "Output");
        EXPECT_EQ (bus->getDefaultLayout(), juce::AudioChannelSet::stereo());
        EXPECT_TRUE (bus->isEnabledByDefault());
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo());
    }
}

TEST (BundleBuses, AcceptsMonoAndStereoPairsOnly)
{
    using Set = juce::AudioChannelSet;
    struct Case { Set input, output; bool accepted; };
    const Case cases[] {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::create5point1(), Set::create5point1(), false },
    };

    auto plugin = loadBuiltBundle();
    ASSERT_NE (plugin, nullptr);

    for (const auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " -> " << c.output.getDescription();
    }
}
