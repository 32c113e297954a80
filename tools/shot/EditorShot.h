#pragma once

#include "ShotOptions.h"

// Opens the plug-in's editor from the bundle in a real window, lets it run, saves a
// screenshot of the window and closes everything again. Runs on the message thread.
// Returns a one-line error, empty on success.
juce::String takeEditorShot (const ShotOptions& options);
