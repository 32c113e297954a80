#include "presets/PresetTestSupport.h"

namespace
{
    constexpr SoundValues machineJam { 0.7f, 1.0f, 0.0f, 0.1f, 0.4f, 0.2f, 1.0f, 0.0f };
}

TEST_F (PresetTest, FreshBaselineHoldsTheEightDefaults)
{
    EXPECT_EQ (processor.baselineValues.size(), 8u);
    expectSoundValues (baselineOf (processor), defaultSoundValues, "fresh");
    EXPECT_TRUE (processor.matchesBaseline());

    // bypass is not part of the baseline.
    setRealValue (processor, "bypass", 1.0f);
    EXPECT_TRUE (processor.matchesBaseline());
}

TEST_F (PresetTest, ThreeStepsAwayFromAnyBaselineValueCountsAsModified)
{
    processor.installFactoryPresets();
    ASSERT_TRUE (processor.loadPresetFile (factoryFolder().getChildFile ("Machine Jam.xml"), true));
    ASSERT_TRUE (processor.matchesBaseline());

    for (size_t i = 0; i < machineJam.size(); ++i)
    {
        const juce::String id = ParameterIds::sound[i];
        const float step = id == "gain" ? 0.1f : 0.0001f;
        const float away = machineJam[i] + (machineJam[i] >= 0.5f ? -3.0f : 3.0f) * step;

        setRealValue (processor, id, away);
        EXPECT_FALSE (processor.matchesBaseline()) << id;
        setRealValue (processor, id, machineJam[i]);
        EXPECT_TRUE (processor.matchesBaseline()) << id;
    }
}

TEST_F (PresetTest, BaselineValueOfOneParameter)
{
    processor.installFactoryPresets();
    ASSERT_TRUE (processor.loadPresetFile (factoryFolder().getChildFile ("Chrome Teeth.xml"), true));
    setRealValue (processor, "gain", 5.0f);
    setRealValue (processor, "bypass", 1.0f);

    EXPECT_NEAR (processor.getBaselineValue ("gain"), -2.0f, valueTolerance);
    EXPECT_NEAR (processor.getBaselineValue ("growl"), 0.9f, valueTolerance);
    EXPECT_EQ (processor.getBaselineValue ("bypass"), 1.0f);
    EXPECT_EQ (processor.getBaselineValue ("volume"), 0.0f);
    EXPECT_FALSE (processor.matchesBaseline());
}

TEST_F (PresetTest, BaselineRebuildLooksInTheFactoryFolderFirst)
{
    constexpr SoundValues current { 0.11f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, -3.3f };
    const juce::String factoryFile = "<?xml version=\"1.0\"?><KrumbState><PARAM id=\"twist\" value=\"0.9\"/></KrumbState>";
    const juce::String userFile = "<?xml version=\"1.0\"?><KrumbState><PARAM id=\"twist\" value=\"0.4\"/>"
                                  "<PARAM id=\"gain\" value=\"-6\"/></KrumbState>";

    struct Case
    {
        const char* what;
        juce::String factoryText, userText; // empty: no file
        SoundValues baseline;
    };

    const Case cases[] {
        { "factory file wins over a user file", factoryFile, userFile, { 0.9f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, -3.3f } },
        { "user file when the factory has none", {}, userFile, { 0.4f, 0.22f, 0.33f, 0.44f, 0.55f, 0.66f, 0.77f, -6.0f } },
        { "unreadable factory file gives the current values", "not xml", userFile, current },
        { "no file gives the current values", {}, {}, current },
    };

    for (const auto& c : cases)
    {
        TemporaryHome caseHome;
        const auto root = presetRootUnder (caseHome.folder());
        for (const auto& [path, text] : { std::pair { "Factory/Init.xml", c.factoryText }, std::pair { "User/Init.xml", c.userText } })
        {
            if (text.isNotEmpty())
            {
                ASSERT_TRUE (writeTextFile (root.getChildFile (path), text)) << path;
            }
        }

        KrumbAudioProcessor target;
        setSoundValues (target, current);
        target.restoreBaselineFromPreset ("Init");

        EXPECT_EQ (target.baselineValues.size(), 8u) << c.what;
        expectSoundValues (baselineOf (target), c.baseline, c.what);
        expectSoundValues (soundValuesOf (target), current, std::string ("parameters: ") + c.what);
    }
}
