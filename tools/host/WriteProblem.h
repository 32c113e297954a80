#pragma once

#include <juce_core/juce_core.h>

// Why a file cannot be written, for a refusal that names the reason: "the folder ... does not
// exist", "the file is read-only", "CON is a device name on Windows", ... Empty when no reason is
// known (the caller then says only what failed). Checked before writing, so nothing is touched.
juce::String whyCannotWrite (const juce::File& target);

// The same, for a folder that is to be created (with any missing parents).
juce::String whyCannotCreateFolder (const juce::File& folder);
