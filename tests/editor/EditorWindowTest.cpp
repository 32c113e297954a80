#include "EditorFixture.h"

#include "support/FramedPicture.h"
#include "support/PostedCalls.h"
#include "ui/Palette.h"

TEST_F (EditorFixture, OpensAtTheStoredScale)
{
    struct Case { float stored; int width, height; };
    // The sizes are the 558 x 502 canvas times the scale, each side rounded by itself: 0.6 gives
    // 334.8 x 301.2, so 335 x 301, and 1.3 gives 725.4 x 652.6, so 725 x 653.
    for (const auto& c : { Case { 1.0f, 558, 502 }, Case { 0.6f, 335, 301 }, Case { 1.3f, 725, 653 }, Case { 0.8f, 446, 402 } })
    {
        auto editor = openEditor (c.stored);
        EXPECT_EQ (editor->getWidth(), c.width) << c.stored;
        EXPECT_EQ (editor->getHeight(), c.height) << c.stored;
        // Opening writes the scale back from the whole-pixel width, so 0.6 comes back as 335 /
        // 558, about 0.6004.
        EXPECT_FLOAT_EQ (processor.uiScale.load(), (float) c.width / 558.0f) << c.stored; // within the limits: not clamped
    }
}

TEST_F (EditorFixture, ChildrenSitOnTheCanvasAndScaleAsOnePicture)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    using R = juce::Rectangle<int>;
    struct Case { juce::Component* c; R bounds; };
    // Bounds are in unscaled canvas units relative to the parent. The twist knob at (73, 173) lies
    // in the section panel at (14, 58), so on the canvas it is at (87, 231).
    const Case cases[] {
        { &probe.presetPill(), { 174, 16, 210, 24 } },
        { &probe.sectionPanel(), { 14, 58, 530, 330 } },
        { &probe.onPill(), { 468, 10, 50, 20 } },
        { &probe.mascot(), { 14, 32, 502, 118 } },
        { &probe.nameLabel ("twist"), { 4, 158, 182, 13 } },
        { &probe.knob ("twist"), { 73, 173, 44, 44 } },
        { &probe.valueLabel ("twist"), { 4, 219, 182, 12 } },
        { &probe.knob ("repeat"), { 243, 173, 44, 44 } },
        { &probe.knob ("pitch"), { 413, 173, 44, 44 } },
        { &probe.nameLabel ("reverse"), { 4, 242, 182, 13 } },
        { &probe.knob ("reverse"), { 73, 257, 44, 44 } },
        { &probe.knob ("growl"), { 243, 257, 44, 44 } },
        { &probe.valueLabel ("air"), { 344, 303, 182, 12 } },
        { &probe.knob ("air"), { 413, 257, 44, 44 } },
        { &probe.nameLabel ("mix"), { 149, 408, 90, 12 } },
        { &probe.knob ("mix"), { 170, 420, 48, 48 } },
        { &probe.valueLabel ("mix"), { 149, 468, 90, 12 } },
        { &probe.nameLabel ("gain"), { 319, 408, 90, 12 } },
        { &probe.knob ("gain"), { 340, 420, 48, 48 } },
        { &probe.valueLabel ("gain"), { 319, 468, 90, 12 } },
        { &probe.bypassPill(), { 440, 431, 84, 26 } },
    };

    for (auto [width, height] : { std::pair { 558, 502 }, std::pair { 725, 653 } })
    {
        // The same editor is resized, and the expected bounds stay the same at both sizes: only
        // the transform may change.
        editor->setSize (width, height);
        const float scale = (float) width / 558.0f;
        EXPECT_FLOAT_EQ (processor.uiScale.load(), scale);

        for (const auto& c : cases)
        {
            EXPECT_EQ (c.c->getBounds(), c.bounds) << c.c->getName() << " at " << width;
            // The scale belongs on the editor's direct children alone. A control inside the panel
            // inherits it, and a transform of its own would scale it twice.
            if (c.c->getParentComponent() == editor.get())
                EXPECT_TRUE (c.c->getTransform() == juce::AffineTransform::scale (scale));
            else
                EXPECT_TRUE (c.c->getTransform().isIdentity());
        }

        ASSERT_NE (probe.cornerResizer(), nullptr);
        // The resizer is placed in window pixels, not canvas units: it stays 16 x 16 in the
        // corner, at (709, 637) when the window is 725 x 653.
        EXPECT_EQ (probe.cornerResizer()->getBounds(), R (width - 16, height - 16, 16, 16));
        EXPECT_TRUE (probe.cornerResizer()->getTransform().isIdentity());
    }

    // 300 / 558 is about 0.54, below the smallest scale, so 0.6 is what gets stored.
    editor->setSize (300, 270);
    EXPECT_FLOAT_EQ (processor.uiScale.load(), 0.6f);
}

TEST_F (EditorFixture, PaintingIsTheSameEveryTimeAndInEveryEditor)
{
    auto first = openEditor();
    auto second = openEditor();
    const auto a = render (*first, "scale-1.0"), b = render (*first), c = render (*second);

    // Before the timer's first tick the editor already shows what its ticks keep at rest.
    KrumbEditorProbe probe (*first);
    for (int tick = 0; tick < 5; ++tick)
        probe.tick();
    const auto d = render (*first);

    auto large = openEditor (1.3f);
    render (*large, "scale-1.3");

    bool sameAB = true, sameAC = true, sameAD = true;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            sameAB = sameAB && a.getPixelAt (x, y) == b.getPixelAt (x, y);
            sameAC = sameAC && a.getPixelAt (x, y) == c.getPixelAt (x, y);
            sameAD = sameAD && a.getPixelAt (x, y) == d.getPixelAt (x, y);
        }
    EXPECT_TRUE (sameAB);
    EXPECT_TRUE (sameAC);
    EXPECT_TRUE (sameAD);

    // Background gradient: lighter at the top than at the bottom, away from panels and specks.
    EXPECT_GT (a.getPixelAt (3, 2).getBrightness(), a.getPixelAt (3, 499).getBrightness());
}

TEST_F (EditorFixture, BackdropCopiedFromItsCacheIsTheDrawingItself)
{
    // The editor draws its background, specks, header and lower panel once per size and copies
    // them after that: the copy must be the drawing, pixel for pixel, after every resize and on
    // screens with more pixels per unit.
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    auto picture = [&editor] (float density, const std::function<void (juce::Graphics&)>& paint)
    {
        // Rounded up so that a partly covered last pixel is kept: 335 units at density 1.5 are
        // 502.5 pixels, so 503.
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) editor->getWidth() * density),
                           (int) std::ceil ((float) editor->getHeight() * density), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (density));
        paint (g);
        return image;
    };

    for (const auto& [width, height] : { std::pair { 558, 502 }, std::pair { 335, 301 }, std::pair { 725, 653 }, std::pair { 463, 417 } })
        for (const float density : { 1.0f, 1.5f, 2.0f })
        {
            // For the second and third density the size is unchanged and this call resizes
            // nothing, so the cache has to notice the new density by itself.
            editor->setSize (width, height);
            const auto drawn = picture (density, [&probe] (juce::Graphics& g) { probe.paintBackdrop (g); });
            // This picture is thrown away: it lets the editor fill its cache, so that the next
            // paint is the copy under test. paint() leaves out the child components, which
            // paintBackdrop() does not draw either.
            picture (density, [&editor] (juce::Graphics& g) { editor->paint (g); });
            const auto copied = picture (density, [&editor] (juce::Graphics& g) { editor->paint (g); });

            int differing = 0;
            for (int y = 0; y < drawn.getHeight(); ++y)
                for (int x = 0; x < drawn.getWidth(); ++x)
                    differing += drawn.getPixelAt (x, y) != copied.getPixelAt (x, y) ? 1 : 0;
            EXPECT_EQ (differing, 0) << width << " x " << height << " at density " << density;
        }
}

// A host may give the window any size, beyond the scale limits or of another shape: the picture
// goes to its largest or smallest scale (or the one the height allows), centred, and the rest of
// the window is the background, with the grip in the real corner. Places worked out by hand:
// 1000 x 900 holds the 725 x 653 picture at (137, 123); 1000 x 400 the picture at 400/502,
// 445 x 400, at (277, 0); 250 x 200 the smallest one, 335 x 301, from its top left.
TEST_F (EditorFixture, AWindowOfAnySizeIsTheEditorAllOver)
{
    struct Case { int width, height; FramedPicture::Placement placement; };
    for (const auto& c : { Case { 1000, 900, { 1.3f, { 137, 123 } } },
                           Case { 1000, 400, { 400.0f / 502.0f, { 277, 0 } } },
                           Case { 250, 200, { 0.6f, { 0, 0 } } } })
    {
        const auto size = juce::String (c.width) + " x " + juce::String (c.height);
        auto editor = openEditor();
        editor->setSize (c.width, c.height);
        const auto window = render (*editor, "framed-" + juce::String (c.width) + "x" + juce::String (c.height));

        EXPECT_FLOAT_EQ (processor.uiScale.load(), c.placement.scale) << size;
        EXPECT_TRUE (FramedPicture::backgroundAllAround (window, c.placement)) << size;
        EXPECT_TRUE (FramedPicture::pictureInPlace (window, c.placement)) << size;
        EXPECT_TRUE (FramedPicture::gripInTheCorner (window, c.placement)) << size;
    }
}

TEST_F (EditorFixture, BypassDimsThePanelAndMirrorsTheOnPill)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.tick();
    EXPECT_TRUE (probe.onPill().getToggleState());
    EXPECT_FALSE (probe.bypassPill().getToggleState());
    EXPECT_EQ (probe.sectionPanel().getAlpha(), 1.0f);

    // The two pills learn of this by different routes: the bypass pill from its parameter
    // attachment, the ON pill and the panel's alpha only on the next tick.
    setReal ("bypass", 1.0f);
    EXPECT_TRUE (probe.bypassPill().getToggleState()); // at once, through its attachment
    probe.tick();
    EXPECT_FALSE (probe.onPill().getToggleState());
    // 0.45 x 255 is 114.75, which is no whole step, so the alpha read back can be off by up to one
    // step.
    EXPECT_NEAR (probe.sectionPanel().getAlpha(), 0.45f, 1.0f / 255.0f); // stored as 8 bits

    setReal ("bypass", 0.0f);
    probe.tick();
    EXPECT_TRUE (probe.onPill().getToggleState());
    EXPECT_EQ (probe.sectionPanel().getAlpha(), 1.0f);
}

TEST_F (EditorFixture, OnPillClickFlipsBypassInOneGesture)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { (starting ? begins : ends)++; }
        int changes = 0, begins = 0, ends = 0;
    } counter;

    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    auto* bypass = processor.apvts.getParameter ("bypass");
    bypass->addListener (&counter);
    ASSERT_TRUE (probe.onPill().getToggleState()); // lit from the first paint: the effect is on

    probe.onPill().triggerClick();
    runPostedCalls();
    bypass->removeListener (&counter);

    EXPECT_EQ (real ("bypass"), 1.0f);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    EXPECT_TRUE (probe.onPill().getToggleState()); // the click itself never flips the pill
}

TEST_F (EditorFixture, ReadoutsShowPercentAndDecibels)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    struct Case { const char* id; float value; const char* text; };
    // Halves round to the even neighbour: 12.5 becomes 12 and 37.5 becomes 38. Both fractions are
    // exact in binary, so the cases really do hit the tie.
    for (const auto& c : { Case { "twist", 0.5f, "50 %" }, Case { "twist", 0.0f, "0 %" }, Case { "twist", 1.0f, "100 %" },
                           Case { "pitch", 0.125f, "12 %" }, Case { "mix", 0.375f, "38 %" },
                           Case { "gain", 0.0f, "0.0 dB" }, Case { "gain", -24.0f, "-24.0 dB" },
                           Case { "gain", 12.0f, "12.0 dB" }, Case { "gain", -3.3f, "-3.3 dB" } })
    {
        setReal (c.id, c.value);
        probe.tick();
        EXPECT_EQ (probe.valueLabel (c.id).getText(), c.text) << c.id << " " << c.value;
    }
}

TEST_F (EditorFixture, PresetPillDimsWhileTheSoundLeavesThePreset)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    probe.tick();
    EXPECT_EQ (probe.presetPill().text, "INIT");
    EXPECT_TRUE (probe.presetPill().presetMatches);

    // Too small a step for the readout, which would still say 50 %, yet enough to count as leaving
    // the preset.
    setReal ("twist", 0.5003f);
    probe.tick();
    EXPECT_FALSE (probe.presetPill().presetMatches);

    // The match is judged by the values, not by whether anything was touched: going back to 0.5
    // restores it.
    setReal ("twist", 0.5f);
    probe.tick();
    EXPECT_TRUE (probe.presetPill().presetMatches);
}

TEST_F (EditorFixture, MascotFollowsActivity)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);
    auto& mascot = probe.mascot();

    // Full activity at full twist: fast rise, intensity clamps at 1 once activity reaches 1/1.2.
    setReal ("twist", 1.0f);
    processor.activityLevel.store (1.0f);
    probe.tick();
    // Each tick covers half the way to the target, from 0 to 0.5, 0.75 and 0.875. At full twist
    // the intensity is 1.2 times that: 0.6, 0.9, then 1.05, which is cut to 1.
    EXPECT_FLOAT_EQ (probe.smoothedActivity(), 0.5f);
    EXPECT_FLOAT_EQ (mascot.intensity, 0.6f);
    EXPECT_FLOAT_EQ (mascot.ghostOffset, 0.6f * 5.0f + 2.0f);
    // The shake is random, so only its bounds can be checked: 2.4 across and 1.8 down at this
    // intensity.
    EXPECT_LE (std::abs (mascot.jitterX), 4.0f * 0.6f);
    EXPECT_LE (std::abs (mascot.jitterY), 3.0f * 0.6f);
    probe.tick();
    EXPECT_FLOAT_EQ (probe.smoothedActivity(), 0.75f);
    probe.tick();
    EXPECT_EQ (mascot.intensity, 1.0f);

    // Silence: a slow fall of 8 % a tick; shake and ghosts fade, the glow settles at 0.15.
    processor.activityLevel.store (0.0f);
    const float before = probe.smoothedActivity();
    probe.tick();
    EXPECT_FLOAT_EQ (probe.smoothedActivity(), before * 0.92f);
    // 0.92 to the power of 400 is about 3e-15, far below the tolerances that follow.
    for (int i = 0; i < 400; ++i)
        probe.tick();
    EXPECT_NEAR (mascot.intensity, 0.0f, 1e-6f);
    EXPECT_NEAR (mascot.ghostOffset, 0.0f, 1e-6f);
    EXPECT_NEAR (mascot.jitterX, 0.0f, 1e-6f);
    EXPECT_NEAR (mascot.glow, 0.15f, 1e-5f);
}

TEST_F (EditorFixture, NoBlinkInTheFirstNinetyTicksThenNowAndThen)
{
    auto editor = openEditor();
    KrumbEditorProbe probe (*editor);

    // The editor's draws come from a seeded generator here, and a second one with the same seed
    // foretells them: without sound the timer draws one number a tick, and only once more than
    // 90 ticks have passed since the last blink; a draw below 0.08 blinks.
    constexpr juce::int64 seed = 20261214;
    // Seeded after the editor is open, so numbers drawn while opening it cannot put the two
    // generators out of step.
    probe.mascotRandom().setSeed (seed);
    juce::Random foretold (seed);

    for (int blink = 0; blink < 3; ++blink)
    {
        // Ticks 1 to 90 draw nothing and tick 91 makes the first draw. Draws of 0.5, 0.3 and 0.01
        // would put the blink at tick 93.
        int ticksToBlink = 91;
        while (foretold.nextFloat() >= 0.08f)
            ++ticksToBlink;

        // Between blinks the eye only opens further.
        for (int tick = 1; tick < ticksToBlink; ++tick)
        {
            const float before = probe.mascot().eyeOpen;
            probe.tick();
            // Not strictly greater, because a fully open eye stays as it is. The test stops at the
            // first mismatch, since a blink at the wrong tick shifts all later ones.
            ASSERT_GE (probe.mascot().eyeOpen, before) << "blink " << blink << ", tick " << tick;
        }
        // The loop stopped one tick short, so this is the tick the blink is due on; the count then
        // starts again for the next blink.
        probe.tick();
        EXPECT_LT (probe.mascot().eyeOpen, 0.5f) << "blink " << blink << " due at tick " << ticksToBlink;
    }
}
