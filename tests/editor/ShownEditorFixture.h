#pragma once

#include "EditorFixture.h"
#include "desktop/EditorWindow.h"
#include "support/DesktopPatience.h"
#include "support/PostedCalls.h"

// The editor in a real window that has the keyboard, as a host shows it: screen readers reach
// only components on the desktop, and keys arrive through the window's peer as the platform's
// key events do. The editor's timer is stopped, so nothing changes between two looks unless a
// test makes it change.
class ShownEditorFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        KRUMB_NEEDS_WINDOWS();
        editor = openEditor();
        probe = std::make_unique<KrumbEditorProbe> (*editor);
        window = std::make_unique<EditorWindow> (*editor, juce::Point<int> { 40, 40 });

        // The window manager maps the window and hands it the keyboard; wait for both, and for the
        // editor to see itself shown (which starts its timer).
        ASSERT_TRUE (WindowSupport::runMessageLoopUntil ([this]
        {
            if (windowHasKeyboard() && probe->shownOnScreen())
                return true;
            if (window->isShowing())
                window->toFront (true);
            return false;
        }, desktopPatienceMs)) << "the editor's window never got the keyboard";
        probe->stopTimer();
        runPostedCalls();
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        window.reset();
        probe.reset();
        editor.reset();
        runPostedCalls();
    }

    bool windowHasKeyboard() const { return window->getPeer() != nullptr && window->getPeer()->isFocused(); }

    // One key press as the platform delivers it, and everything it posted.
    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        const bool used = window->getPeer()->handleKeyPress (juce::KeyPress (keyCode, modifiers, 0));
        runPostedCalls();
        return used;
    }

    // A left click at a point of the window, as the platform delivers it.
    void click (juce::Point<float> point)
    {
        auto* peer = window->getPeer();
        const auto now = juce::Time::currentTimeMillis();
        using Source = juce::MouseInputSource;
        peer->handleMouseEvent (Source::InputSourceType::mouse, point, juce::ModifierKeys::leftButtonModifier,
                                Source::defaultPressure, Source::defaultOrientation, now);
        peer->handleMouseEvent (Source::InputSourceType::mouse, point, {}, Source::defaultPressure,
                                Source::defaultOrientation, now + 1);
        runPostedCalls();
    }

    juce::String focusedTitle() const
    {
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        return focused != nullptr ? focused->getTitle() : juce::String ("(nothing)");
    }

    std::unique_ptr<KrumbAudioProcessorEditor> editor;
    std::unique_ptr<KrumbEditorProbe> probe;
    std::unique_ptr<EditorWindow> window;
};

// Counts a parameter's changes and the beginnings and ends of its gestures, as a host sees them.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter* p) : parameter (p) { parameter->addListener (this); }
    ~GestureCounter() override { parameter->removeListener (this); }

    void parameterValueChanged (int, float) override { ++changes; }
    void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }

    juce::AudioProcessorParameter* parameter;
    int changes = 0, begins = 0, ends = 0;
};
