#include "KrumbAudioProcessorEditor.h"

#include "processor/KrumbAudioProcessor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

void KrumbAudioProcessorEditor::resized()
{
    const float scale = juce::jlimit (0.6f, 1.3f, (float) getWidth() / (float) canvasWidth);
    processorRef.uiScale.store (scale);
    currentScale = scale;

    presetPill.setBounds (174, 16, 210, 24);
    sectionPanel.setBounds (14, 58, 530, 330);
    onPill.setBounds (468, 10, 50, 20);
    mascot.setBounds (14, 32, 502, 118);

    // The six upper knobs: rows of three inside the section panel.
    const auto parts = knobParts();
    const int w = sectionPanel.getWidth() - 20;
    for (int i = 0; i < 6; ++i)
    {
        const int row = i / 3;
        const int column = i - 3 * row;
        const int columns = juce::jmin (3, 6 - 3 * row);
        const int cw = w / columns;
        const int x0 = column * cw + 10;
        const int y0 = row * 84;
        const auto& part = parts[(size_t) i];
        part.nameLabel.setBounds (x0 - 6, y0 + 158, cw + 12, 13);
        part.knob.setBounds (x0 + cw / 2 - 22, y0 + 173, 44, 44);
        part.valueLabel.setBounds (x0 - 6, y0 + 219, cw + 12, 12);
    }

    mixLabel.setBounds (149, 408, 90, 12);
    mixKnob.setBounds (170, 420, 48, 48);
    mixValueLabel.setBounds (149, 468, 90, 12);
    gainLabel.setBounds (319, 408, 90, 12);
    gainKnob.setBounds (340, 420, 48, 48);
    gainValueLabel.setBounds (319, 468, 90, 12);
    bypassPill.setBounds (440, 431, 84, 26);

    // Everything but the resize handle is laid out on the canvas and scaled as one picture.
    for (auto* child : getChildren())
        if (child != cornerResizer.get())
            child->setTransform (juce::AffineTransform::scale (scale));

    if (cornerResizer != nullptr)
        cornerResizer->setBounds (getWidth() - 16, getHeight() - 16, 16, 16);
}

void KrumbAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.addTransform (juce::AffineTransform::scale (currentScale));

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1a1722), 0.0f, 0.0f,
                                             juce::Colour (0xff100e16), 0.0f, (float) canvasHeight, false));
    g.fillRect (0, 0, canvasWidth, canvasHeight);

    // Specks from a fixed seed: the same pattern on every paint and in every instance.
    juce::Random specks (1234);
    const juce::Colour speckColours[] { Palette::orange, Palette::cyan, Palette::violet };
    for (int i = 0; i < 70; ++i)
    {
        const float x = specks.nextFloat() * (float) canvasWidth;
        const float y = specks.nextFloat() * (float) canvasHeight;
        const float d = specks.nextFloat() * 2.5f + 1.5f;
        const int k = specks.nextInt (3);
        const float a = specks.nextFloat() * 0.07f + 0.04f;
        g.setColour (speckColours[k].withAlpha (a));
        g.fillEllipse (x, y, d, d);
    }

    g.setColour (Palette::text);
    g.setFont (Fonts::sans (26.0f, Fonts::Style::bold));
    g.drawText ("KRUMB", 24, 10, 240, 28, juce::Justification::centredLeft, true);

    g.setColour (Palette::textDim);
    g.setFont (Fonts::sans (9.0f, Fonts::Style::bold));
    g.drawText ("GLITCH REPEATER", 24, 38, 240, 12, juce::Justification::centredLeft, true);
    g.setFont (Fonts::sans (10.0f, Fonts::Style::bold));
    g.drawText ("QUELLBROOK LABS", 238, 20, 296, 14, juce::Justification::centredRight, true);

    const juce::Rectangle<float> lowerPanel (14.0f, 400.0f, 530.0f, 88.0f);
    g.setColour (Palette::panel.withAlpha (0.72f));
    g.fillRoundedRectangle (lowerPanel, 12.0f);
    g.setColour (Palette::outline.withAlpha (0.8f));
    g.drawRoundedRectangle (lowerPanel.reduced (0.5f), 12.0f, 1.0f);
}
