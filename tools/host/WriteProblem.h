#pragma once

#include <juce_core/juce_core.h>

// Why a file cannot be written, for a refusal that names the reason: "the folder ... does not
// exist", "the file is read-only", "CON is a device name on Windows", ... Empty when no reason is
// known (the caller then says only what failed). Checked before writing, so nothing is touched.
juce::String whyCannotWrite (const juce::File& target);

// The same, for a folder that is to be created (with any missing parents).
juce::String whyCannotCreateFolder (const juce::File& folder);

// Why Windows cannot have a file or folder of this path, as typed: a part holding one of
// < > : " | ? * ("Windows does not allow ? in a file name"), or a device's name ("NUL is a device
// name on Windows, not a file name"). Empty when it can. The rules apply on Windows only; the
// function checks them on any system.
juce::String whyWindowsRefusesName (const juce::String& path);
