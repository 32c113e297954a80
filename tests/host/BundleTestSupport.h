#pragma once

#include "host/BlockRenderer.h"
#include "processor/KrumbAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <string>

// The Krumb.vst3 bundle this build made.
juce::File builtBundle();

// A fresh instance of the built bundle, loaded as a host loads it; null (with a test failure) if that fails.
std::unique_ptr<juce::AudioPluginInstance> loadBuiltBundle (double sampleRate = 48000.0, int blockSize = 512);

namespace Steinberg::Vst { class IComponent; }

// The hosted plug-in's VST3 component, as the host holds it; null if the instance is not a VST3.
Steinberg::Vst::IComponent* componentOf (juce::AudioPluginInstance& plugin);

// Real parameter values by ID.
using ParameterValues = std::map<juce::String, float>;

// Through the host's parameter interface, with the plug-in's own text conversion.
void setOnHost (juce::AudioProcessor& plugin, const ParameterValues& values);

// On an in-process processor, the way its own preset code does it.
void setInProcess (KrumbAudioProcessor& processor, const ParameterValues& values);

// A deterministic signal: decaying tones and noise bursts, different in each channel.
juce::AudioBuffer<float> makeTestSignal (int numChannels, int numSamples, double sampleRate);

// Runs numSamples of input (silence after its end) through a prepared processor in blocks of blockSize.
juce::AudioBuffer<float> renderBlocks (juce::AudioProcessor& processor, const juce::AudioBuffer<float>& input, int numSamples,
                                       int blockSize, const BlockRenderer::BlockStart& beforeBlock = {});

// The number of samples that differ at all, and the first of them described; -1 when
// their shapes differ.
int countDifferingSamples (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, std::string& first);

// The largest difference between a and b over a's channels and samples (b may be longer).
float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b);
