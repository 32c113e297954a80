#pragma once

#include <juce_core/juce_core.h>

#include <ostream>

// A one-line progress bar, redrawn in place, that appears only once a render has run for longer
// than a few seconds: short renders stay silent.
class ProgressBar
{
public:
    explicit ProgressBar (std::ostream& out, double delaySeconds = 2.0);

    // fraction done (0..1) after elapsedSeconds of rendering; redraws when the percentage moves.
    void update (double fraction, double elapsedSeconds);

    // Ends the bar's line, if one was drawn.
    void finish();

    // "[##########          ]  50%"
    static juce::String line (double fraction);

private:
    std::ostream& out;
    double delaySeconds;
    int shownPercent = -1;
};
