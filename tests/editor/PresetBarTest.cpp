#include "EditorFixture.h"
#include "processor/KrumbProcessorProbe.h"

#include "support/PostedCalls.h"

namespace
{
    struct MenuEntry
    {
        int id;
        juce::String text;
        bool enabled, ticked, header;
    };

    std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
    {
        std::vector<MenuEntry> entries;
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (! item.isSeparator)
                entries.push_back ({ item.itemID, item.text, item.isEnabled, item.isTicked, item.isSectionHeader });
        }
        return entries;
    }

    void writeUserPreset (KrumbAudioProcessor& p, const juce::String& fileName)
    {
        p.getUserPresetFolder().createDirectory();
        p.getUserPresetFolder().getChildFile (fileName).replaceWithText ("<?xml version=\"1.0\"?><KrumbState/>");
    }

    const juce::StringArray factoryNames { "Init", "Light Rust", "Machine Jam", "Backmasker", "Octave Gremlin",
                                           "Stutter Storm", "Chrome Teeth", "Airy Sputter", "Total Meltdown" };
}

TEST_F (EditorFixture, MenuListsFactoryPresetsThenActions)
{
    auto editor = openEditor();
    const auto entries = entriesOf (KrumbEditorProbe (*editor).buildPresetMenu());

    ASSERT_EQ (entries.size(), 12u);
    EXPECT_TRUE (entries[0].header);
    EXPECT_EQ (entries[0].text, "FACTORY");
    for (int i = 0; i < 9; ++i)
    {
        const auto& e = entries[(size_t) i + 1];
        EXPECT_EQ (e.id, i + 1);
        EXPECT_EQ (e.text, factoryNames[i]);
        EXPECT_TRUE (e.enabled);
        EXPECT_EQ (e.ticked, i == 0) << e.text; // Init is current
    }
    EXPECT_EQ (entries[10].text, "Save preset...");
    EXPECT_TRUE (entries[10].enabled);
    EXPECT_EQ (entries[11].text, "Delete preset");
    EXPECT_FALSE (entries[11].enabled); // a factory preset is current
}

TEST_F (EditorFixture, UserPresetsFollowInCaseBlindOrder)
{
    auto editor = openEditor();
    for (auto name : { "b.xml", "A.xml", "c.XML", "notes.txt" })
        writeUserPreset (processor, name);
    processor.getUserPresetFolder().getChildFile ("sub.xml").createDirectory();

    KrumbEditorProbe probe (*editor);
    probe.rebuildPresetList();
    const auto entries = entriesOf (probe.buildPresetMenu());

    ASSERT_EQ (entries.size(), 16u);
    EXPECT_TRUE (entries[10].header);
    EXPECT_EQ (entries[10].text, "YOUR PRESETS");
    const char* expected[] { "A", "b", "c" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (entries[(size_t) i + 11].text, expected[i]);
        EXPECT_EQ (entries[(size_t) i + 11].id, 10 + i);
    }
}

TEST_F (EditorDialogFixture, ActionsNeverCollideWithPresetEntries)
{
    auto editor = openEditor();
    for (int i = 0; i < 1005; ++i)
        writeUserPreset (processor, "p" + juce::String (i).paddedLeft ('0', 4) + ".xml");

    KrumbEditorProbe probe (*editor);
    probe.rebuildPresetList();
    ASSERT_EQ (probe.presetFiles().size(), 1014);

    std::set<int> ids;
    for (const auto& e : entriesOf (probe.buildPresetMenu()))
    {
        if (! e.header)
        {
            EXPECT_TRUE (ids.insert (e.id).second) << e.id;
        }
    }

    // Choosing entry 1002 loads that preset; choosing Delete still asks to delete.
    probe.presetMenuCallback() (1002);
    EXPECT_EQ (processor.getCurrentPreset().name, "p0992");
    probe.presetMenuCallback() (KrumbEditorProbe::deleteItemId);
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getName(), "Delete preset");
    dialog->exitModalState (0);
    runPostedCalls();
}

TEST_F (EditorFixture, SteppingWrapsAtBothEnds)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    probe.stepPreset (-1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Total Meltdown");
    probe.stepPreset (+1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");
    probe.stepPreset (+1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Light Rust");
    EXPECT_FLOAT_EQ (real ("mix"), 0.6f);
    EXPECT_EQ (probe.presetPill().text, "LIGHT RUST");

    // A name that matches no entry steps as if the first entry were current.
    KrumbProcessorProbe::setPresetName (processor, "Gone");
    probe.stepPreset (+1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Light Rust");
    KrumbProcessorProbe::setPresetName (processor, "Gone");
    probe.stepPreset (-1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Total Meltdown");
}

TEST_F (EditorDialogFixture, SaveDialogPrefillsOnlyAUserPresetName)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    struct Case { bool factory; const char* expected; };
    for (const auto& c : { Case { false, "Dusty Loop" }, Case { true, "" } })
    {
        KrumbProcessorProbe::setCurrentPreset (processor, "Dusty Loop", c.factory);
        probe.showSaveDialog();

        auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getTextEditorContents ("name"), c.expected);
        dialog->exitModalState (0);
        runPostedCalls();
        EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    }
}

TEST_F (EditorFixture, SavingListsTheNameOnceAndBlankNamesSaveNothing)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    probe.saveDialogFinished (1, "   ");
    probe.saveDialogFinished (0, "Cancelled");
    EXPECT_FALSE (processor.getUserPresetFolder().exists() && processor.getUserPresetFolder().getNumberOfChildFiles (juce::File::findFiles) > 0);

    setReal ("gain", -6.0f);
    probe.saveDialogFinished (1, "  Dusty Loop ");
    probe.saveDialogFinished (1, "Dusty Loop");
    EXPECT_EQ (probe.presetFiles().size(), 10);
    EXPECT_EQ (probe.presetFiles().getLast().getFileName(), "Dusty Loop.xml");
    EXPECT_EQ (probe.presetPill().text, "DUSTY LOOP");

    // The knobs' double-click value is now the saved preset's.
    setReal ("gain", 3.0f);
    EXPECT_DOUBLE_EQ (probe.knob ("gain").getDoubleClickReturnValue(), -6.0);
}

TEST_F (EditorFixture, DeletingTheCurrentUserPresetLoadsInit)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.saveDialogFinished (1, "Doomed");
    const auto file = processor.getUserPresetFolder().getChildFile ("Doomed.xml");
    ASSERT_TRUE (file.existsAsFile());

    probe.deleteDialogFinished (0, file); // cancelled
    EXPECT_TRUE (file.existsAsFile());

    probe.deleteDialogFinished (1, file);
    EXPECT_FALSE (file.existsAsFile());
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");
    EXPECT_TRUE (processor.getCurrentPreset().isFactory);
    EXPECT_EQ (probe.presetFiles().size(), 9);
}

TEST_F (EditorFixture, DeletingWithNoPresetFilesLeftKeepsTheName)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.saveDialogFinished (1, "Last One");
    processor.getFactoryPresetFolder().deleteRecursively();

    probe.deleteDialogFinished (1, processor.getUserPresetFolder().getChildFile ("Last One.xml"));
    EXPECT_EQ (processor.getCurrentPreset().name, "Last One");
    EXPECT_TRUE (probe.presetFiles().isEmpty());
}

TEST_F (EditorFixture, KnobResetsReturnToThePresetValue)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.stepPreset (+1); // Light Rust: growl 0.2
    probe.tick();

    setReal ("growl", 0.7f);
    probe.knobMenuCallback ("growl") (1);
    EXPECT_FLOAT_EQ (real ("growl"), 0.2f);
    EXPECT_NEAR (probe.knob ("growl").getDoubleClickReturnValue(), 0.2, 1e-6);

    setReal ("growl", 0.7f);
    probe.knobMenuCallback ("growl") (0); // dismissed
    EXPECT_FLOAT_EQ (real ("growl"), 0.7f);
}

TEST_F (EditorFixture, ResultsArrivingAfterTheEditorClosedDoNothing)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    auto menuResult = probe.presetMenuCallback();
    auto knobResult = probe.knobMenuCallback ("twist");
    setReal ("twist", 0.9f);
    editor.reset();

    menuResult (3);
    menuResult (KrumbEditorProbe::saveItemId);
    knobResult (1);
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");
    EXPECT_FLOAT_EQ (real ("twist"), 0.9f);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (EditorDialogFixture, DialogClosedAfterTheEditorDoesNothing)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.saveDialogFinished (1, "Keep Me");
    probe.confirmDeletePreset();
    auto* dialog = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (dialog, nullptr);

    editor.reset();
    dialog->exitModalState (1); // "Delete", after the window has gone
    runPostedCalls();
    EXPECT_TRUE (processor.getUserPresetFolder().getChildFile ("Keep Me.xml").existsAsFile());
}
