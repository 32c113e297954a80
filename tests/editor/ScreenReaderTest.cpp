#include "ShownEditorFixture.h"

namespace
{
    using Role = juce::AccessibilityRole;
    using Action = juce::AccessibilityActionType;

    // What a screen reader is given for one control.
    struct Element
    {
        juce::String title;
        Role role;
        juce::String value;
        std::vector<Action> actions;
        bool hasDescription;
    };

    // The tree under a handler, depth first, in the order a screen reader walks it.
    void collect (juce::AccessibilityHandler& handler, std::vector<juce::AccessibilityHandler*>& into)
    {
        for (auto* child : handler.getChildren())
        {
            into.push_back (child);
            collect (*child, into);
        }
    }

    juce::String valueOf (juce::AccessibilityHandler& h)
    {
        auto* value = h.getValueInterface();
        return value != nullptr ? value->getCurrentValueAsString() : juce::String ("(none)");
    }

    juce::AccessibilityHandler& handlerOf (juce::Component& c)
    {
        auto* h = c.getAccessibilityHandler();
        if (h == nullptr)
            throw std::runtime_error ("no accessibility handler for " + c.getTitle().toStdString());
        return *h;
    }
}

// Every control, in reading order, with its role, name, value and actions, for the Init preset
// at the parameters' defaults.
TEST_F (ShownEditorFixture, EveryControlHasRoleNameValueAndActions)
{
    const std::vector<Element> expected {
        { "Preset", Role::comboBox, "Init", { Action::press, Action::showMenu }, true },
        { "Previous preset", Role::button, "(none)", { Action::press }, false },
        { "Next preset", Role::button, "(none)", { Action::press }, false },
        { "Twist", Role::slider, "50 %", {}, true },
        { "Repeat", Role::slider, "50 %", {}, true },
        { "Pitch", Role::slider, "50 %", {}, true },
        { "Reverse", Role::slider, "30 %", {}, true },
        { "Growl", Role::slider, "30 %", {}, true },
        { "Air", Role::slider, "25 %", {}, true },
        { "On", Role::toggleButton, "On", { Action::press, Action::toggle }, true },
        { "Mix", Role::slider, "100 %", {}, true },
        { "Out", Role::slider, "0.0 dB", {}, true },
        { "Bypass", Role::toggleButton, "Off", { Action::press, Action::toggle }, true },
    };

    probe->tick(); // lights the ON pill
    auto& root = handlerOf (*editor);
    EXPECT_EQ (root.getTitle(), "Krumb");

    std::vector<juce::AccessibilityHandler*> tree;
    collect (root, tree);
    ASSERT_EQ (tree.size(), expected.size());

    for (size_t i = 0; i < expected.size(); ++i)
    {
        auto& h = *tree[i];
        const auto& e = expected[i];
        SCOPED_TRACE (e.title);
        EXPECT_EQ (h.getTitle(), e.title);
        EXPECT_EQ (h.getRole(), e.role);
        EXPECT_EQ (valueOf (h), e.value);
        EXPECT_EQ (h.getDescription().isNotEmpty(), e.hasDescription);
        for (auto action : { Action::press, Action::toggle, Action::showMenu })
            EXPECT_EQ (h.getActions().contains (action),
                       std::find (e.actions.begin(), e.actions.end(), action) != e.actions.end()) << (int) action;

        if (e.role == Role::slider)
        {
            ASSERT_NE (h.getValueInterface(), nullptr);
            EXPECT_FALSE (h.getValueInterface()->isReadOnly());
        }
        if (e.role == Role::toggleButton)
        {
            EXPECT_TRUE (h.getCurrentState().isCheckable());
            EXPECT_EQ (h.getCurrentState().isChecked(), e.value == "On");
        }
    }

    // The mascot and the knobs' labels are left out: the knobs carry their names and values.
    EXPECT_EQ (probe->mascot().getAccessibilityHandler(), nullptr);
    EXPECT_EQ (probe->nameLabel ("twist").getAccessibilityHandler(), nullptr);
    EXPECT_EQ (probe->valueLabel ("gain").getAccessibilityHandler(), nullptr);
}

// What a screen reader does with the controls reaches the parameters and the presets, each
// change as one gesture.
TEST_F (ShownEditorFixture, ScreenReaderActionsWorkTheControls)
{
    auto& knob = handlerOf (probe->knob ("twist"));
    {
        GestureCounter twist (processor.apvts.getParameter ("twist"));
        knob.getValueInterface()->setValueAsString ("20 %");
        EXPECT_NEAR (real ("twist"), 0.2f, 1e-6f);
        knob.getValueInterface()->setValue (0.75);
        EXPECT_NEAR (real ("twist"), 0.75f, 1e-6f);
        EXPECT_EQ (twist.begins, 2);
        EXPECT_EQ (twist.ends, 2);
    }
    EXPECT_DOUBLE_EQ (knob.getValueInterface()->getRange().getInterval(), 0.01); // the arrow keys' step
    EXPECT_DOUBLE_EQ (handlerOf (probe->knob ("gain")).getValueInterface()->getRange().getInterval(), 0.5);

    handlerOf (probe->knob ("gain")).getValueInterface()->setValueAsString ("-6.0 dB");
    EXPECT_NEAR (real ("gain"), -6.0f, 1e-5f);

    {
        GestureCounter bypass (processor.apvts.getParameter ("bypass"));
        handlerOf (probe->bypassPill()).getActions().invoke (Action::toggle);
        runPostedCalls();
        EXPECT_EQ (real ("bypass"), 1.0f);
        handlerOf (probe->onPill()).getActions().invoke (Action::press);
        runPostedCalls();
        EXPECT_EQ (real ("bypass"), 0.0f);
        EXPECT_EQ (bypass.begins, 2);
        EXPECT_EQ (bypass.ends, 2);
    }

    std::vector<juce::AccessibilityHandler*> arrows;
    collect (handlerOf (probe->presetPill()), arrows);
    ASSERT_EQ (arrows.size(), 2u);
    arrows[1]->getActions().invoke (Action::press);
    EXPECT_EQ (processor.getCurrentPreset().name, "Light Rust");
    arrows[0]->getActions().invoke (Action::press);
    EXPECT_EQ (processor.getCurrentPreset().name, "Init");

    handlerOf (probe->presetPill()).getActions().invoke (Action::showMenu);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
}

// A knob's readout and what a screen reader reads change together, at once, whatever moves it:
// the host, the keyboard or a preset load.
TEST_F (ShownEditorFixture, ValuesChangeTogetherWithTheReadouts)
{
    auto agree = [this] (const char* id, const juce::String& text)
    {
        EXPECT_EQ (probe->valueLabel (id).getText(), text) << id;
        EXPECT_EQ (valueOf (handlerOf (probe->knob (id))), text) << id;
    };

    setReal ("mix", 0.25f); // as host automation arrives on the message thread
    agree ("mix", "25 %");
    setReal ("gain", -3.3f);
    agree ("gain", "-3.3 dB");

    probe->knob ("twist").grabKeyboardFocus();
    press (juce::KeyPress::rightKey);
    agree ("twist", "51 %");

    probe->stepPreset (+1); // Light Rust
    for (const auto* id : { "twist", "repeat", "pitch", "reverse", "growl", "air", "mix", "gain" })
        agree (id, probe->knob (id).getTextFromValue (real (id)));
    EXPECT_EQ (valueOf (handlerOf (probe->presetPill())), "Light Rust");

    // The preset's modified mark follows the pill's dimming, which the timer updates.
    setReal ("twist", real ("twist") > 0.5f ? 0.1f : 0.9f);
    probe->tick();
    EXPECT_EQ (valueOf (handlerOf (probe->presetPill())), "Light Rust (modified)");
}
