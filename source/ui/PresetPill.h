#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The preset selector: a capsule with a left and a right arrow around the preset name.
// A press near either end steps through the presets, anywhere else opens the menu. From the
// keyboard the arrow keys step and Space or Return opens the menu; screen readers see one combo
// box whose value is the preset's name, with the two arrows as buttons inside it.
class PresetPill : public juce::Component
{
public:
    PresetPill();
    ~PresetPill() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onMenu;
    juce::String text = "INIT";
    bool presetMatches = true;
    juce::String presetName = "Init"; // as written, for screen readers; text is what is drawn

    // Draws the members anew and tells screen readers of the new value.
    void showChanges();

    // The value screen readers read: the name, and a mark while the sound has left the preset.
    juce::String spokenValue() const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // An end of the pill as a button for screen readers; it draws nothing and takes no clicks.
    class Arrow : public juce::Component
    {
    public:
        Arrow (const juce::String& title, std::function<void()>& action);

    private:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        std::function<void()>& action;
    };

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    Arrow previousArrow { "Previous preset", onPrevious };
    Arrow nextArrow { "Next preset", onNext };
};
