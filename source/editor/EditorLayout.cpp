#include "KrumbAudioProcessorEditor.h"

#include "editor/EditorScale.h"
#include "processor/KrumbAudioProcessor.h"
#include "ui/Fonts.h"
#include "ui/Palette.h"

namespace
{
    using R = juce::Rectangle<int>;

    // Places on the editor's canvas, in canvas units.
    namespace Canvas
    {
        const R presetPill { 174, 16, 210, 24 };
        const R sectionPanel { 14, 58, 530, 330 };
        const R bypassPill { 440, 431, 84, 26 };

        // The mix and output knobs stand in two columns in the lower panel, each column holding
        // the name label, the knob centred below it and the value readout.
        const int lowerColumnX[] { 149, 319 };
        constexpr int lowerColumnWidth = 90;
        constexpr int lowerLabelY = 408, lowerLabelHeight = 12;
        constexpr int lowerKnobY = 420, lowerKnobSize = 48;
        constexpr int lowerValueY = 468, lowerValueHeight = 12;

        const juce::Rectangle<float> lowerPanel { 14.0f, 400.0f, 530.0f, 88.0f };
        constexpr float lowerPanelCornerRadius = 12.0f;
        constexpr float lowerPanelOutline = 1.0f;

        const R productName { 24, 10, 240, 28 };
        const R subtitle { 24, 38, 240, 12 };
        const R makerLine { 238, 20, 296, 14 }; // right edge at 534

        constexpr int specks = 70;
        constexpr int speckSeed = 1234;
    }

    // Places inside the section panel, in the panel's own units.
    namespace Panel
    {
        const R onPill { 468, 10, 50, 20 };
        const R mascot { 14, 32, 502, 118 };

        // The six upper knobs: rows of three columns across the panel less a margin at each side.
        constexpr int knobsPerRow = 3;
        constexpr int sideMargin = 10;
        constexpr int rowHeight = 84;
        constexpr int labelOverhang = 6; // name and value labels reach this far past the column
        constexpr int labelY = 158, labelHeight = 13;
        constexpr int knobY = 173, knobSize = 44;
        constexpr int valueY = 219, valueHeight = 12;
    }
}

void KrumbAudioProcessorEditor::resized()
{
    const auto placement = EditorScale::placementIn (getWidth(), getHeight());
    const float scale = placement.scale;
    processorRef.uiScale.store (scale);
    currentScale = scale;
    pictureOrigin = placement.origin;
    backgroundBeyondPicture = placement.beyondPicture;

    presetPill.setBounds (Canvas::presetPill);
    sectionPanel.setBounds (Canvas::sectionPanel);
    onPill.setBounds (Panel::onPill);
    mascot.setBounds (Panel::mascot);

    // The knobs of each row, in table order: the upper ones in the panel's grid, the lower ones
    // in the lower panel's columns.
    const int upperKnobs = Knobs::countIn (KnobRow::upper);
    const int rowWidth = sectionPanel.getWidth() - 2 * Panel::sideMargin;
    int upper = 0, lower = 0;
    for (const auto& part : knobParts())
    {
        if (part.info.row == KnobRow::upper)
        {
            const int i = upper++;
            const int row = i / Panel::knobsPerRow;
            const int column = i - Panel::knobsPerRow * row;
            const int columns = juce::jmin (Panel::knobsPerRow, upperKnobs - Panel::knobsPerRow * row);
            const int columnWidth = rowWidth / columns;
            const int x0 = column * columnWidth + Panel::sideMargin;
            const int y0 = row * Panel::rowHeight;
            const int labelX = x0 - Panel::labelOverhang, labelWidth = columnWidth + 2 * Panel::labelOverhang;
            part.nameLabel.setBounds (labelX, y0 + Panel::labelY, labelWidth, Panel::labelHeight);
            part.knob.setBounds (x0 + columnWidth / 2 - Panel::knobSize / 2, y0 + Panel::knobY, Panel::knobSize, Panel::knobSize);
            part.valueLabel.setBounds (labelX, y0 + Panel::valueY, labelWidth, Panel::valueHeight);
        }
        else
        {
            const int x = Canvas::lowerColumnX[lower++];
            part.nameLabel.setBounds (x, Canvas::lowerLabelY, Canvas::lowerColumnWidth, Canvas::lowerLabelHeight);
            part.knob.setBounds (x + (Canvas::lowerColumnWidth - Canvas::lowerKnobSize) / 2, Canvas::lowerKnobY,
                                 Canvas::lowerKnobSize, Canvas::lowerKnobSize);
            part.valueLabel.setBounds (x, Canvas::lowerValueY, Canvas::lowerColumnWidth, Canvas::lowerValueHeight);
        }
    }
    bypassPill.setBounds (Canvas::bypassPill);
    focusRing.setBounds (0, 0, EditorScale::canvasWidth, EditorScale::canvasHeight);

    // Everything but the resize handle is laid out on the canvas and scaled as one picture.
    for (auto* child : getChildren())
        if (child != cornerResizer.get())
            child->setTransform (pictureTransform());

    // The handle keeps its size in real pixels at every scale.
    constexpr int handleSize = 16;
    if (cornerResizer != nullptr)
        cornerResizer->setBounds (getWidth() - handleSize, getHeight() - handleSize, handleSize, handleSize);
}

// Nothing the editor itself draws ever moves, so it is drawn once per size and copied after that:
// the 30 Hz mascot repaints only copy the pixels under the robot.
void KrumbAudioProcessorEditor::paint (juce::Graphics& g)
{
    backdrop.paint (g, getWidth(), getHeight(), [this] (juce::Graphics& picture) { paintBackdrop (picture); });
}

juce::AffineTransform KrumbAudioProcessorEditor::pictureTransform() const
{
    return juce::AffineTransform::scale (currentScale).translated (pictureOrigin.toFloat());
}

void KrumbAudioProcessorEditor::paintBackdrop (juce::Graphics& g) const
{
    using EditorScale::canvasWidth, EditorScale::canvasHeight;

    // A window larger than the picture is the background all over: the gradient runs from the
    // picture's top to its bottom and keeps its end colours above and below.
    if (backgroundBeyondPicture)
    {
        const float pictureTop = (float) pictureOrigin.y, pictureBottom = pictureTop + (float) canvasHeight * currentScale;
        g.setGradientFill (juce::ColourGradient (Palette::backgroundTop, 0.0f, pictureTop, Palette::backgroundBottom, 0.0f, pictureBottom, false));
        g.fillAll();
    }

    g.addTransform (pictureTransform());
    if (backgroundBeyondPicture)
        g.reduceClipRegion (0, 0, canvasWidth, canvasHeight); // the specks at its edges end there too

    g.setGradientFill (juce::ColourGradient (Palette::backgroundTop, 0.0f, 0.0f,
                                             Palette::backgroundBottom, 0.0f, (float) canvasHeight, false));
    g.fillRect (0, 0, canvasWidth, canvasHeight);

    // Specks from a fixed seed: the same pattern on every paint and in every instance.
    juce::Random specks (Canvas::speckSeed);
    const juce::Colour speckColours[] { Palette::orange, Palette::cyan, Palette::violet };
    for (int i = 0; i < Canvas::specks; ++i)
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
    g.drawText ("KRUMB", Canvas::productName, juce::Justification::centredLeft, true);

    g.setColour (Palette::textDim);
    g.setFont (Fonts::sans (9.0f, Fonts::Style::bold));
    g.drawText ("GLITCH REPEATER", Canvas::subtitle, juce::Justification::centredLeft, true);
    g.setFont (Fonts::sans (10.0f, Fonts::Style::bold));
    g.drawText ("QUELLBROOK LABS", Canvas::makerLine, juce::Justification::centredRight, true);

    g.setColour (Palette::panel.withAlpha (0.72f));
    g.fillRoundedRectangle (Canvas::lowerPanel, Canvas::lowerPanelCornerRadius);
    g.setColour (Palette::outline.withAlpha (0.8f));
    g.drawRoundedRectangle (Canvas::lowerPanel.reduced (Canvas::lowerPanelOutline / 2.0f),
                            Canvas::lowerPanelCornerRadius, Canvas::lowerPanelOutline);
}
