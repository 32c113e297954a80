#include "ShownEditorFixture.h"

#include "support/ColourMatching.h"
#include "ui/Palette.h"

namespace
{
    using K = juce::KeyPress;
}

// Each key moves the focused knob by its step, to a limit or back to the preset's value, and
// reaches the host as one gesture; a key that cannot move it starts no gesture.
TEST_F (ShownEditorFixture, KeysMoveTheFocusedKnobInOneGestureEach)
{
    struct Step { const char* id; int key; float expected; int gestures; };
    const Step steps[] {
        { "twist", K::rightKey, 0.51f, 1 },  { "twist", K::upKey, 0.52f, 1 },
        { "twist", K::leftKey, 0.51f, 1 },   { "twist", K::downKey, 0.50f, 1 },
        { "twist", K::pageUpKey, 0.60f, 1 }, { "twist", K::pageDownKey, 0.50f, 1 },
        { "twist", K::endKey, 1.0f, 1 },     { "twist", K::endKey, 1.0f, 0 },
        { "twist", K::rightKey, 1.0f, 0 },   { "twist", K::deleteKey, 0.5f, 1 },
        { "twist", K::homeKey, 0.0f, 1 },    { "twist", K::backspaceKey, 0.5f, 1 },
        { "gain", K::rightKey, 0.5f, 1 },    { "gain", K::pageUpKey, 3.5f, 1 },
        { "gain", K::pageDownKey, 0.5f, 1 }, { "gain", K::downKey, 0.0f, 1 },
        { "gain", K::homeKey, -24.0f, 1 },   { "gain", K::endKey, 12.0f, 1 },
        { "gain", K::deleteKey, 0.0f, 1 },   { "air", K::upKey, 0.26f, 1 },
    };

    for (const auto& s : steps)
    {
        SCOPED_TRACE (juce::String (s.id) + " key " + juce::String (s.key));
        probe->knob (s.id).grabKeyboardFocus();
        GestureCounter counter (processor.apvts.getParameter (s.id));
        EXPECT_TRUE (press (s.key));
        EXPECT_NEAR (real (s.id), s.expected, 1e-5f);
        EXPECT_EQ (counter.begins, s.gestures);
        EXPECT_EQ (counter.ends, s.gestures);
        EXPECT_EQ (counter.changes > 0, s.gestures > 0);
    }

    // With a modifier the key is the host's (Ctrl+Z and the like): the knob leaves it alone.
    probe->knob ("twist").grabKeyboardFocus();
    EXPECT_FALSE (press (K::rightKey, juce::ModifierKeys::ctrlModifier));
    EXPECT_NEAR (real ("twist"), 0.5f, 1e-6f);
}

// Space and Return press the pills; on the preset bar the arrow keys step through the presets
// and Space opens the menu, which the arrow keys, Return and Escape work.
TEST_F (ShownEditorFixture, KeysPressThePillsAndWorkThePresetBar)
{
    {
        GestureCounter bypass (processor.apvts.getParameter ("bypass"));
        probe->bypassPill().grabKeyboardFocus();
        press (K::spaceKey);
        EXPECT_EQ (real ("bypass"), 1.0f);
        press (K::returnKey);
        EXPECT_EQ (real ("bypass"), 0.0f);
        probe->onPill().grabKeyboardFocus();
        press (K::spaceKey);
        EXPECT_EQ (real ("bypass"), 1.0f);
        EXPECT_EQ (bypass.begins, 3);
        EXPECT_EQ (bypass.ends, 3);
    }

    probe->presetPill().grabKeyboardFocus();
    struct Step { int key; const char* preset; };
    for (const auto& s : { Step { K::rightKey, "Light Rust" }, Step { K::leftKey, "Init" },
                           Step { K::upKey, "Total Meltdown" }, Step { K::downKey, "Init" } })
    {
        press (s.key);
        EXPECT_EQ (processor.getCurrentPreset().name, s.preset) << s.key;
    }

    // The menu: Down twice highlights the second preset, Return loads it.
    press (K::spaceKey);
    press (K::downKey);
    press (K::downKey);
    press (K::returnKey);
    EXPECT_EQ (processor.getCurrentPreset().name, "Light Rust");
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());

    // Escape closes it and changes nothing.
    press (K::returnKey);
    press (K::downKey);
    press (K::escapeKey);
    EXPECT_EQ (processor.getCurrentPreset().name, "Light Rust");
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (focusedTitle(), "Preset");
}

// Tab visits every control in reading order and comes round again; Shift+Tab goes back.
TEST_F (ShownEditorFixture, TabVisitsTheControlsInReadingOrder)
{
    const juce::StringArray order { "Preset", "Twist", "Repeat", "Pitch", "Reverse", "Growl", "Air",
                                    "On", "Mix", "Out", "Bypass" };

    probe->presetPill().grabKeyboardFocus();
    juce::StringArray forwards { focusedTitle() };
    for (int i = 0; i < order.size(); ++i)
    {
        press (K::tabKey);
        forwards.add (focusedTitle());
    }

    juce::StringArray backwards { focusedTitle() };
    for (int i = 0; i < order.size(); ++i)
    {
        press (K::tabKey, juce::ModifierKeys::shiftModifier);
        backwards.insert (0, focusedTitle());
    }

    auto expected = order;
    expected.add ("Preset");
    EXPECT_EQ (forwards.joinIntoString (", "), expected.joinIntoString (", "));
    EXPECT_EQ (backwards.joinIntoString (", "), expected.joinIntoString (", "));
}

// The ring in the accent colour shows around the focused control only after a key press, and a
// mouse press takes it away: a window used with the mouse looks exactly as before.
TEST_F (ShownEditorFixture, FocusRingShowsOnlyWhileTheKeyboardIsUsed)
{
    const auto plain = render (*editor);

    auto differingOutside = [&plain] (const juce::Image& image, juce::Rectangle<int> allowed)
    {
        int count = 0;
        for (int y = 0; y < plain.getHeight(); ++y)
            for (int x = 0; x < plain.getWidth(); ++x)
                count += ! allowed.contains (x, y) && image.getPixelAt (x, y) != plain.getPixelAt (x, y);
        return count;
    };
    const juce::Rectangle<int> nothing;

    // Focus given without the keyboard (a host activating the window) shows no ring.
    probe->presetPill().grabKeyboardFocus();
    runPostedCalls();
    EXPECT_EQ (differingOutside (render (*editor), nothing), 0);

    // Tab to the twist knob: canvas (87, 231, 44, 44), centre (109, 253); the ring is drawn 3 units
    // outside its bounds, 2 thick, so level with the centre it covers x 83 to 85 (the pixel from 84
    // fully) and x 133 to 135 on the right.
    press (K::tabKey);
    const auto ringed = render (*editor, "focus-ring");
    EXPECT_EQ (focusedTitle(), "Twist");
    EXPECT_TRUE (coloursMatch (ringed.getPixelAt (84, 253), Palette::orange));
    EXPECT_TRUE (coloursMatch (ringed.getPixelAt (133, 253), Palette::orange));
    EXPECT_TRUE (coloursMatch (ringed.getPixelAt (109, 228), Palette::orange));
    EXPECT_EQ (ringed.getPixelAt (109, 253), plain.getPixelAt (109, 253)); // the knob itself is untouched
    EXPECT_EQ (differingOutside (ringed, { 81, 225, 57, 57 }), 0);

    // A mouse press on the background takes the ring away; the next key brings it back.
    click ({ 5.0f, 395.0f });
    EXPECT_EQ (differingOutside (render (*editor), nothing), 0);
    press (K::endKey);
    EXPECT_TRUE (coloursMatch (render (*editor).getPixelAt (84, 253), Palette::orange));
}

// A preset saved and deleted with the keyboard alone: the menu from the preset bar, the save
// dialog's name typed into its field, Return to confirm and Escape to cancel.
TEST_F (ShownEditorFixture, APresetIsSavedAndDeletedWithTheKeyboardAlone)
{
    const auto typeText = [this] (const juce::String& text)
    {
        for (const auto c : text)
            window->getPeer()->handleKeyPress (K (0, {}, c));
        runPostedCalls();
    };
    const auto modalDialog = [] { return dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent()); };
    // Opens the menu and picks its last enabled entry (Up from nothing highlighted), which opens
    // a dialog that takes the keyboard. On a loaded machine the window manager's focus can bounce
    // while it maps the dialog's window, which leaves the framework's keyboard focus behind (or
    // closes the menu as if the user had switched to another program); a person would click the
    // dialog, the test cancels and tries again, a few times at most, the patience shared out.
    const auto pickLastMenuEntry = [&]
    {
        constexpr int attempts = 3;
        for (int attempt = 0; attempt < attempts; ++attempt)
        {
            probe->presetPill().grabKeyboardFocus();
            press (K::spaceKey);
            if (WindowSupport::runMessageLoopUntil ([] { return juce::Component::getCurrentlyModalComponent() != nullptr; }, desktopPatienceMs / attempts))
            {
                press (K::upKey);
                press (K::returnKey);
                if (WindowSupport::runMessageLoopUntil ([&] { return modalDialog() != nullptr && modalDialog()->hasKeyboardFocus (true); }, desktopPatienceMs / attempts))
                    return true;
            }
            juce::PopupMenu::dismissAllActiveMenus();
            if (auto* dialog = modalDialog())
                dialog->exitModalState (0);
            runPostedCalls();
        }
        return false;
    };
    const auto userFile = processor.getUserPresetFolder().getChildFile ("Keys Only.xml");

    // Twist to its end from the keyboard, then "Save preset..." (the last enabled entry while
    // a factory preset is current: "Delete preset" is greyed out).
    probe->presetPill().grabKeyboardFocus();
    press (K::tabKey);
    press (K::endKey);
    ASSERT_TRUE (pickLastMenuEntry()) << "no dialog with the keyboard";
    typeText ("Keys Only");
    press (K::returnKey);
    ASSERT_TRUE (userFile.existsAsFile());
    EXPECT_EQ (processor.getCurrentPreset().name, "Keys Only");
    const auto saved = juce::parseXML (userFile);
    ASSERT_NE (saved, nullptr);
    const auto* twist = saved->getChildByAttribute ("id", "twist");
    ASSERT_NE (twist, nullptr);
    EXPECT_EQ (twist->getDoubleAttribute ("value"), 1.0);
    EXPECT_EQ (focusedTitle(), "Preset"); // the keyboard is back where the dialog came from

    // "Delete preset", Escape: nothing deleted; again, Return: deleted, Init loaded.
    ASSERT_TRUE (pickLastMenuEntry()) << "no dialog with the keyboard";
    press (K::escapeKey);
    EXPECT_TRUE (userFile.existsAsFile());
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);

    ASSERT_TRUE (pickLastMenuEntry()) << "no dialog with the keyboard";
    press (K::returnKey);
    EXPECT_FALSE (userFile.existsAsFile());
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");
    EXPECT_EQ (focusedTitle(), "Preset");
}
