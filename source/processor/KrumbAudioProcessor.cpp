#include "KrumbAudioProcessor.h"

#include "editor/KrumbAudioProcessorEditor.h"

#include <cmath>
#include <limits>

KrumbAudioProcessor::KrumbAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, nullptr, "KrumbState", createParameterLayout())
{
    for (size_t i = 0; i < ParameterIds::all.size(); ++i)
    {
        rawValues[i] = apvts.getRawParameterValue (ParameterIds::all[i]);
        parameters[i] = apvts.getParameter (ParameterIds::all[i]);
    }

    bypassParameter = dynamic_cast<juce::AudioParameterBool*> (apvts.getParameter (ParameterIds::bypass));

    for (auto& value : hostValues)
        value.store (std::numeric_limits<float>::quiet_NaN());
    for (auto* parameter : parameters)
        parameter->addListener (this);

    captureBaseline();

    if (MessageThreadSleep::isWantedFor (wrapperType))
        messageThreadSleep.emplace();
}

KrumbAudioProcessor::~KrumbAudioProcessor()
{
    for (auto* parameter : parameters)
        parameter->removeListener (this);
    masterReference.clear();
}

const juce::String KrumbAudioProcessor::getName() const { return "Krumb"; }

void KrumbAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    smoothersStartAtNextBlock = true;
}

void KrumbAudioProcessor::loadParametersIntoEngine()
{
    // A host can hand over NaN as a normalised value, and the framework keeps it: such a value
    // never reaches the engine, which gets the parameter's default instead.
    const auto load = [this] (Parameters::Index index)
    {
        const float hostValue = hostValues[index].load (std::memory_order_acquire);
        const float value = std::isnan (hostValue) ? rawValues[index]->load() : hostValue;
        return modulated (index, std::isfinite (value) ? value : Parameters::defaultOf (index));
    };

    engine.twist = load (Parameters::twist);
    engine.repeat = load (Parameters::repeat);
    engine.pitch = load (Parameters::pitch);
    engine.reverse = load (Parameters::reverse);
    engine.growl = load (Parameters::growl);
    engine.air = load (Parameters::air);
    engine.mix = load (Parameters::mix);
    engine.gain = load (Parameters::gain);
    engine.bypassed = load (Parameters::bypass) >= 0.5f;
}

void KrumbAudioProcessor::releaseResources() {}

void KrumbAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    const int numSamples = buffer.getNumSamples();
    if (numSamples == 0 || buffer.getNumChannels() == 0)
        return;

    loadParametersIntoEngine();

    float* left = buffer.getWritePointer (0);
    float* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : nullptr;

    if (engine.prepared)
    {
        if (smoothersStartAtNextBlock)
        {
            engine.startSmoothers();
            smoothersStartAtNextBlock = false;
        }

        for (int offset = 0; offset < numSamples;)
        {
            const int pieceLength = juce::jmin (numSamples - offset, engine.blockCapacity);
            engine.process (left + offset, right != nullptr ? right + offset : nullptr, pieceLength);
            offset += pieceLength;
        }
    }

    activityLevel.store (engine.envelope, std::memory_order_relaxed);
}

double KrumbAudioProcessor::getTailLengthSeconds() const { return GlitchEngine::longestRingOutSeconds; }
bool KrumbAudioProcessor::acceptsMidi() const { return false; }
bool KrumbAudioProcessor::producesMidi() const { return false; }
juce::AudioProcessorParameter* KrumbAudioProcessor::getBypassParameter() const { return bypassParameter; }

juce::AudioProcessorEditor* KrumbAudioProcessor::createEditor() { return new KrumbAudioProcessorEditor (*this); }
bool KrumbAudioProcessor::hasEditor() const { return true; }

int KrumbAudioProcessor::getNumPrograms() { return 1; }
int KrumbAudioProcessor::getCurrentProgram() { return 0; }
void KrumbAudioProcessor::setCurrentProgram (int) {}
// JUCE 7's VST3 client publishes the single program in a program list, and hosts and the SDK's
// validator expect every listed program to have a name.
const juce::String KrumbAudioProcessor::getProgramName (int) { return "Default"; }
void KrumbAudioProcessor::changeProgramName (int, const juce::String&) {}

bool KrumbAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto& input = layouts.getMainInputChannelSet();
    const auto& output = layouts.getMainOutputChannelSet();

    return ! input.isDisabled() && input == output
        && (output == juce::AudioChannelSet::mono() || output == juce::AudioChannelSet::stereo());
}

// The module's factory function: the caller takes ownership.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KrumbAudioProcessor();
}
