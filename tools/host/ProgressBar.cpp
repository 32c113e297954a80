#include "host/ProgressBar.h"

namespace
{
    constexpr int barWidth = 20;

    int percentOf (double fraction) { return juce::jlimit (0, 100, (int) (fraction * 100.0)); }
}

ProgressBar::ProgressBar (std::ostream& stream, double delay) : out (stream), delaySeconds (delay) {}

void ProgressBar::update (double fraction, double elapsedSeconds)
{
    if (elapsedSeconds < delaySeconds || percentOf (fraction) == shownPercent)
        return;

    shownPercent = percentOf (fraction);
    out << '\r' << line (fraction) << std::flush;
}

void ProgressBar::finish()
{
    if (shownPercent >= 0)
        out << '\r' << line (1.0) << '\n' << std::flush;
}

juce::String ProgressBar::line (double fraction)
{
    const int percent = percentOf (fraction);
    const int filled = percent * barWidth / 100;

    return "[" + juce::String::repeatedString ("#", filled) + juce::String::repeatedString (" ", barWidth - filled) + "] "
         + juce::String (percent).paddedLeft (' ', 3) + "%";
}
