#pragma once

#include <juce_core/juce_core.h>

// Runs lintian on a Debian package: a test failure for each error, and for each warning that the
// packaging notes (a page of docs/) do not name.
void expectLintianClean (const juce::File& package, const juce::File& notes);
