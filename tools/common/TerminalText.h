#pragma once

#include <juce_core/juce_core.h>

// Text laid out for a terminal or console window, which shows one character per column, East
// Asian wide characters and emoji in two, and combining marks on the character before them.
namespace TerminalText
{
    // The columns a standard console has; a line of all of them would wrap the cursor onto the
    // next line by itself, so text keeps to one fewer.
    inline constexpr int columns = 80;
    inline constexpr int usableColumns = columns - 1;

    // The columns one character takes: 0, 1 or 2.
    int columnsOf (juce::juce_wchar character);

    // The columns a line of text takes.
    int displayWidth (const juce::String& text);

    // The text followed by spaces up to width columns (unchanged if it is that wide already).
    juce::String padded (const juce::String& text, int width);

    // Each line broken at spaces into lines of at most width columns, the lines after a break
    // starting with indent; a word wider than that keeps a line of its own.
    juce::String wrapped (const juce::String& text, int width = usableColumns, const juce::String& indent = {});
}
