#pragma once

#include "support/CommandRun.h"
#include "support/GoldenRenders.h"

#include <juce_core/juce_core.h>

// The portable build's release files, and the Debian 11 root it was built in.
juce::File portableTarball();
juce::File portablePackage();

// A temporary folder of this machine's, seen at the same path inside the Debian 11 root, where
// the tests' shell scripts run as root (scripts/in-root.sh): nothing they mount or start there
// outlives the script.
class RootWorkFolder
{
public:
    RootWorkFolder();
    ~RootWorkFolder();

    juce::File folder() const { return work; }

    // Runs a POSIX shell script (with -e) in the root, the folder's path in $W; args are "$@".
    CommandRun run (const juce::String& script, const juce::StringArray& args = {}) const;

    // Every file and folder under a folder of the root, each with its type, mode, size and, for a
    // file, its checksum: two snapshots are equal when nothing in it was added, removed or changed.
    juce::String snapshot (const juce::String& folderInRoot) const;

    // The golden renders' test signal as 32-bit float WAV files in the folder: in-mono.wav and
    // in-stereo.wav.
    void writeGoldenInputs() const;

private:
    juce::File work;
};

// The golden case each factory preset and layout is: one line "layout<TAB>preset<TAB>output"
// for a shell loop, the output a file name under out/.
struct GoldenCase
{
    juce::String key, layout, preset, output;
    int channels;
};
std::vector<GoldenCase> goldenCases();
juce::String goldenCaseLines (const std::vector<GoldenCase>& cases);

// Compares each case's rendered file with the recorded golden digest, sample for sample.
void expectGoldenRenders (const RootWorkFolder& work, const std::vector<GoldenCase>& cases);
