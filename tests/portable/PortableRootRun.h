#pragma once

#include "support/CommandRun.h"
#include "support/GoldenRenders.h"

#include <juce_core/juce_core.h>

// The portable build's release files for one architecture (KRUMB_PORTABLE_ARCH, the tarball's
// and the VST3 bundle's name for it, and KRUMB_PORTABLE_DEB_ARCH, Debian's), and the Debian 11
// root of that architecture they are checked in: for x86-64 the root they were built in, for
// aarch64 an arm64 root, whose programs run under the emulator.
juce::File portableTarball();
juce::File portablePackage();

// A temporary folder of this machine's, seen at the same path inside that root, where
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

// Every factory preset in each layout, rendered into the output file (under out/) by a shell
// loop over the lines "layout<TAB>preset<TAB>output".
struct GoldenCase
{
    juce::String key, layout, preset, output;
    int channels;
};
std::vector<GoldenCase> goldenCases();
juce::String goldenCaseLines (const std::vector<GoldenCase>& cases);

// Compares a render, or each case's rendered file, with the recorded golden digest: the same
// samples, bit for bit.
void expectGoldenRender (const juce::String& key, const juce::AudioBuffer<float>& audio, int channels);
void expectGoldenRenders (const RootWorkFolder& work, const std::vector<GoldenCase>& cases);
