#include "common/TerminalText.h"

#include <gtest/gtest.h>

// Widths as Unicode's tables give them: EastAsianWidth.txt (W and F take two columns, H and
// Na one) and the general category (Mn marks take none).
TEST (TerminalText, CountsColumnsAsAConsoleShowsThem)
{
    struct Case { const char* utf8; int columns; };
    const Case cases[] {
        { "Init", 4 },
        { "Zo\xc3\xab's Crunch", 12 },                         // ë, U+00EB
        { "Ze\xcc\x81", 2 },                                    // e + U+0301 COMBINING ACUTE ACCENT (Mn)
        { "\xd0\x93\xd0\xbb\xd0\xb8\xd1\x82\xd1\x87", 5 },      // Глитч: Cyrillic, one each
        { "\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8", 6 },          // 夜の雨: U+591C, U+306E, U+96E8 (W)
        { "\xed\x95\x9c\xea\xb5\xad", 4 },                      // 한국: U+D55C, U+AD6D (W)
        { "\xef\xbc\xa1\xef\xbc\xa2", 4 },                      // ＡＢ: U+FF21, U+FF22 (F)
        { "\xef\xbd\xb6\xef\xbe\x80", 2 },                      // ｶﾀ: U+FF76, U+FF80 (H)
        { "\xe3\x80\x80", 2 },                                  // U+3000 IDEOGRAPHIC SPACE (F)
        { "Drums \xf0\x9f\xa5\x81", 8 },                        // U+1F941 DRUM (W)
        { "\xe2\x98\x95", 2 },                                  // U+2615 HOT BEVERAGE (W)
        { "\xe2\x9c\x93", 1 },                                  // U+2713 CHECK MARK (N)
        { "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd", 2 },              // U+1F44D and a skin tone, U+1F3FD
        { "a\xe2\x80\x8b" "b", 2 },                             // U+200B ZERO WIDTH SPACE
    };
    for (const auto& c : cases)
        EXPECT_EQ (TerminalText::displayWidth (juce::String::fromUTF8 (c.utf8)), c.columns) << c.utf8;

    EXPECT_EQ (TerminalText::padded (juce::String::fromUTF8 ("\xe5\xa4\x9c"), 4), juce::String::fromUTF8 ("\xe5\xa4\x9c  "));
    EXPECT_EQ (TerminalText::padded ("wide already", 4), "wide already");
}

TEST (TerminalText, WrapsAtSpacesKeepingIndentsAndColumns)
{
    struct Case { const char* text; int width; const char* indent; const char* expected; };
    const Case cases[] {
        { "aaa bbb ccc", 7, "", "aaa bbb\nccc" },
        { "aaa bbb ccc", 7, "  ", "aaa bbb\n  ccc" },
        { "a verylongword b", 5, "", "a\nverylongword\nb" },
        { "  --x N   set x\nnext line\n", 79, "", "  --x N   set x\nnext line\n" },
        { "  --x N   set x to N", 16, "          ", "  --x N   set x\n          to N" },
        { "\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8 \xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8", 12,
          "", "\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8\n\xe5\xa4\x9c\xe3\x81\xae\xe9\x9b\xa8" }, // 6 + 1 + 6 columns
    };
    for (const auto& c : cases)
        EXPECT_EQ (TerminalText::wrapped (juce::String::fromUTF8 (c.text), c.width, c.indent), juce::String::fromUTF8 (c.expected)) << c.text;
}
