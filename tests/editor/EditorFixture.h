#pragma once

#include "KrumbEditorProbe.h"
#include "desktop/WindowSupport.h"
#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/NeedsDisplay.h"
#include "support/ParameterValues.h"

#include <gtest/gtest.h>

// For a test that opens a dialog, a real window on the X display. JUCE 7 ends the whole process
// when it cannot show one, so the test checks first: on a display without a window manager it
// fails with the reason.
#define KRUMB_NEEDS_WINDOWS()                                                                    \
    KRUMB_NEEDS_DISPLAY()                                                                        \
    if (const auto windowProblem = WindowSupport::problem(); windowProblem.isNotEmpty())         \
        FAIL() << "opens a dialog window: " << windowProblem;

// A processor in a private home folder, with helpers to open its editor and set parameters.
class EditorFixture : public ::testing::Test
{
protected:
    std::unique_ptr<KrumbAudioProcessorEditor> openEditor (float storedScale = 1.0f)
    {
        processor.uiScale.store (storedScale);
        return std::make_unique<KrumbAudioProcessorEditor> (processor);
    }

    void setReal (const char* id, float value) { setRealValue (processor, id, value); }
    float real (const char* id) { return realValue (processor, id); }

    // The component as the software renderer paints it, also kept as a PNG for a person to look at.
    static juce::Image render (juce::Component& c, const juce::String& name = {})
    {
        juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            c.paintEntireComponent (g, true);
        }

        if (name.isNotEmpty())
        {
            const auto file = juce::File (KRUMB_TEST_IMAGE_DIR).getChildFile ("editor-" + name + ".png");
            file.getParentDirectory().createDirectory();
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
        return image;
    }

    TemporaryHome home;
    KrumbAudioProcessor processor;
};

// The editor's dialogs are windows of their own: a desktop test.
class EditorDialogFixture : public EditorFixture
{
protected:
    void SetUp() override { KRUMB_NEEDS_WINDOWS(); }
};
