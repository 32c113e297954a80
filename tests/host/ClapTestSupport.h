#pragma once

#include "host/BundleTestSupport.h"
#include "hosting/ClapPluginInstance.h"

#include <functional>
#include <vector>

// The Krumb.clap this build made (or the portable build's, see builtBundle).
juce::File builtClap();

// A fresh instance of it in the project's CLAP host; null (with a test failure) if that fails.
std::unique_ptr<ClapPluginInstance> loadBuiltClap (ClapHost::Services = ClapHost::Services());

// The host's parameter index of a Krumb parameter ID, and the plug-in's CLAP id for it.
int parameterIndex (const char* id);
clap_id clapIdOf (ClapPluginInstance&, const char* id);

// Runs input through a prepared instance in blocks of blockSize (silence after the input's end);
// beforeBlock may add the block's events or change the host's values.
using ClapBlockStart = std::function<void (ClapPluginInstance&, juce::int64 startSample)>;
juce::AudioBuffer<float> renderThroughClap (ClapPluginInstance&, const juce::AudioBuffer<float>& input, int numSamples,
                                            int blockSize, const ClapBlockStart& beforeBlock = {});

// The in-process processor fed the same input in the given run of block lengths (repeated to
// the end); beforePiece runs ahead of each piece.
using PieceStart = std::function<void (KrumbAudioProcessor&, juce::int64 startSample)>;
juce::AudioBuffer<float> renderInPieces (KrumbAudioProcessor&, const juce::AudioBuffer<float>& input, int numSamples,
                                         const std::vector<int>& pieceLengths, const PieceStart& beforePiece = {});
