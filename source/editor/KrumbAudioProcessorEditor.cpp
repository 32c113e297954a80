/*
 * Builds the plug-in window and keeps what it shows in step with the processor. The constructor
 * wires the controls, shows the current state once, then starts a timer. Each tick runs
 * updateShownState, and whether anything changed decides how soon the next one comes. The on pill
 * writes only the bypass parameter and is lit from that parameter's value, so clicks and host
 * changes reach the screen the same way.
 */
#include "KrumbAudioProcessorEditor.h"

#include "editor/EditorScale.h"
#include "processor/KrumbAudioProcessor.h"
#include "ui/Palette.h"

#include <utility>

KrumbAudioProcessorEditor::KrumbAudioProcessorEditor (KrumbAudioProcessor& p)
    : juce::AudioProcessorEditor (p), processorRef (p)
{
    setLookAndFeel (&krumbLookAndFeel);
    setOpaque (true);

    sectionPanel.title = "KRUMB";
    sectionPanel.accent = Palette::orange;
    addAndMakeVisible (sectionPanel);
    sectionPanel.addAndMakeVisible (mascot);

    onPill.accent = Palette::orange;
    // A click must not flip the pill itself: toggleBypass changes the parameter, and
    // updateShownState then lights the pill to match.
    onPill.setClickingTogglesState (false);
    onPill.onClick = [this] { toggleBypass(); };
    sectionPanel.addAndMakeVisible (onPill);

    const auto parts = knobParts();
    // Upper-row knobs become children of the section panel, so they fade with its alpha when
    // bypassed; the others stay on the editor at full strength.
    for (const auto& part : parts)
        setUpKnob (part, part.info.row == KnobRow::upper ? static_cast<juce::Component&> (sectionPanel) : *this);

    addAndMakeVisible (bypassPill);
    bypassAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        processorRef.apvts, ParameterIds::bypass, bypassPill);

    processorRef.installFactoryPresets();
    rebuildPresetList();

    presetPill.onPrevious = [this] { stepPreset (-1); };
    presetPill.onNext = [this] { stepPreset (+1); };
    presetPill.onMenu = [this] { showPresetMenu(); };
    addAndMakeVisible (presetPill);

    refreshPresetDisplay();
    updateDoubleClickDefaults();

    // The callback outlives the local parts array, so it captures the knob member itself by
    // reference and its own copy of the ID.
    for (const auto& part : parts)
        part.knob.onResetMenu = [this, &knob = part.knob, id = juce::String (part.info.paramID)] { showKnobMenu (knob, id); };
    updateValueLabels();

    // The first paint shows the current state (the lit pill, the mascot's resting glow), no time
    // passed: a first tick that changed them after that paint would repaint their area alone, and
    // JUCE's renderer does not give an area repainted on its own quite the pixels of a whole
    // paint, so the picture would depend on which came first.
    updateShownState (0);
    startTimerHz (busyHz);

    // Read before the size limits are applied: every resize writes the scale back.
    const float storedScale = processorRef.uiScale.load();

    using namespace EditorScale;
    // The built-in corner is off because the editor adds its own below.
    setResizable (true, false);
    getConstrainer()->setFixedAspectRatio ((double) canvasWidth / (double) canvasHeight);
    setResizeLimits (windowWidth (minimum), windowHeight (minimum), windowWidth (maximum), windowHeight (maximum));

    cornerResizer = std::make_unique<juce::ResizableCornerComponent> (this, getConstrainer());
    addAndMakeVisible (*cornerResizer);
    cornerResizer->setAlwaysOnTop (true);
    cornerResizer->setAccessible (false); // hosts offer their own ways of resizing

    setUpKeyboardAndScreenReaders();

    setSize (windowWidth (storedScale), windowHeight (storedScale));
}

KrumbAudioProcessorEditor::~KrumbAudioProcessorEditor()
{
    stopTimer();
    // The look-and-feel is a member, destroyed before the Component base, so it must be detached
    // first.
    setLookAndFeel (nullptr);
}

// Holds references to the members, not copies. Table rows are picked by parameter index, so the
// order here need not follow the table's.
std::array<KrumbAudioProcessorEditor::KnobParts, Parameters::numSound> KrumbAudioProcessorEditor::knobParts()
{
    using namespace Parameters;
    const auto& k = Knobs::table;
    return { { { twistKnob, twistLabel, twistValueLabel, k[twist] },
               { repeatKnob, repeatLabel, repeatValueLabel, k[repeat] },
               { pitchKnob, pitchLabel, pitchValueLabel, k[pitch] },
               { reverseKnob, reverseLabel, reverseValueLabel, k[reverse] },
               { growlKnob, growlLabel, growlValueLabel, k[growl] },
               { airKnob, airLabel, airValueLabel, k[air] },
               { mixKnob, mixLabel, mixValueLabel, k[mix] },
               { gainKnob, gainLabel, gainValueLabel, k[gain] } } };
}

void KrumbAudioProcessorEditor::toggleBypass()
{
    auto* bypass = processorRef.apvts.getParameter (ParameterIds::bypass);
    if (bypass == nullptr)
        return;

    // The gesture pair lets a host record the click as one complete automation edit.
    bypass->beginChangeGesture();
    bypass->setValueNotifyingHost (bypass->getValue() > 0.5f ? 0.0f : 1.0f);
    bypass->endChangeGesture();
}

void KrumbAudioProcessorEditor::timerCallback()
{
    // Intervals are whole milliseconds, 33 busy and 100 resting, so a resting callback stands for
    // 30 / 10 = 3 busy ticks.
    const bool resting = getTimerInterval() > 1000 / busyHz;
    const bool changed = updateShownState (resting ? busyHz / restingHz : 1);

    unchangedTicks = changed ? 0 : juce::jmin (unchangedTicks + 1, busyHz);
    const int rate = unchangedTicks == busyHz ? restingHz : busyHz;
    // Restarted only when the rate differs, as a restart begins the countdown again.
    if (getTimerInterval() != 1000 / rate)
        startTimerHz (rate);
}

void KrumbAudioProcessorEditor::shownOnScreenChanged (bool shown)
{
    if (! shown)
    {
        stopTimer();
        return;
    }

    unchangedTicks = 0;
    updateShownState (1);
    startTimerHz (busyHz);
}

bool KrumbAudioProcessorEditor::updateShownState (int ticks)
{
    const bool active = processorRef.apvts.getRawParameterValue (ParameterIds::bypass)->load() < 0.5f;
    const bool switched = onPill.getToggleState() != active;
    // A notification would run onClick and so toggle the bypass straight back.
    if (switched)
        onPill.setToggleState (active, juce::dontSendNotification);
    sectionPanel.setAlpha (active ? 1.0f : 0.45f);

    const float level = juce::jlimit (0.0f, 1.0f, processorRef.activityLevel.load());
    // Rises quickly and falls slowly: towards 1 from 0 it goes 0.5, 0.75; towards 0 from 1 it goes
    // 0.92, 0.846.
    smoothedActivity += (level - smoothedActivity) * (level > smoothedActivity ? 0.5f : 0.08f);

    const float twist = processorRef.apvts.getRawParameterValue (ParameterIds::twist)->load();
    // At twist 0.5 the factor is 0.8; at twist 1 it is 1.2, so intensity reaches its limit at an
    // activity of about 0.83.
    mascot.intensity = juce::jlimit (0.0f, 1.0f, (twist * 0.8f + 0.4f) * smoothedActivity);

    if (mascot.intensity > 0.25f)
    {
        const float r1 = mascotRandom.nextFloat();
        const float r2 = mascotRandom.nextFloat();
        mascot.jitterX = (2.0f * r1 - 1.0f) * 4.0f * mascot.intensity;
        mascot.jitterY = (2.0f * r2 - 1.0f) * 3.0f * mascot.intensity;
        mascot.ghostOffset = mascot.intensity * 5.0f + 2.0f;
    }
    else
    {
        mascot.jitterX *= 0.6f;
        mascot.jitterY *= 0.6f;
        mascot.ghostOffset *= 0.6f;
    }

    pulsePhase += smoothedActivity * 0.5f + 0.12f;
    if (pulsePhase > 1000.0f)
        pulsePhase -= 1000.0f;
    // With no activity the pulse term is zero and the glow stays at 0.15, however far the phase
    // moves on.
    mascot.glow = juce::jlimit (0.0f, 1.0f, (std::sin (3.0f * pulsePhase) * 0.5f + 0.5f) * smoothedActivity + 0.15f);

    // The blink keeps its pace whatever the timer's rate: one chance for each tick passed.
    for (int i = 0; i < ticks; ++i)
    {
        ++blinkCounter;
        // The first chance comes on the 91st tick, about three seconds after the last blink at the
        // busy rate.
        if (blinkCounter > 90 && mascotRandom.nextFloat() < 0.08f)
        {
            blinkCounter = 0;
            mascot.eyeOpen = 0.15f;
        }
    }
    // Runs in the blink's own call too, so the eye is first shown at 0.15 + 0.85 * 0.3 = 0.405,
    // then 0.58.
    mascot.eyeOpen += (1.0f - mascot.eyeOpen) * 0.3f;
    const bool mascotMoved = mascot.repaintIfChanged();

    // The readouts need no tick: each knob shows its value the moment it changes.
    refreshPresetDisplay();
    // If an earlier term is true the exchange is skipped, and the flag stays set to count in the
    // next call.
    return switched || mascotMoved || std::exchange (shownChangedSinceTick, false);
}
