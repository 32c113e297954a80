#include "platform/CoverParent.h"

void CoverParent::apply (juce::Component& component)
{
    if (auto* parent = component.getParentComponent())
    {
        // The parent's area in the component's own units, which a host scale factor makes smaller.
        const auto area = component.getLocalArea (parent, parent->getLocalBounds());
        component.setBounds (0, 0, area.getWidth(), area.getHeight());
    }
}
