#include "ui/InitSlider.h"

InitSlider::~InitSlider() = default;

void InitSlider::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isRightButtonDown() || e.mods.isCtrlDown())
    {
        if (onResetMenu)
            onResetMenu();
        return;
    }

    juce::Slider::mouseDown (e);
}
