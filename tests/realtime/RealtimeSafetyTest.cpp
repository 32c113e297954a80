#include "AudioThreadMonitor.h"

#include "client/ClientInstance.h"
#include "hosting/ClapPluginInstance.h"
#include "processor/KrumbAudioProcessor.h"
#include "processor/ParameterIds.h"

#include <gtest/gtest.h>

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/core/lv2.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include <dlfcn.h>
#include <map>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace
{
    // Keeps the optimiser from removing an allocation whose result is otherwise unused.
    void* volatile sink = nullptr;

    struct ControlCase
    {
        const char* name;
        std::function<void()> work;
        bool allocates;
        bool locks;
    };

    AudioThreadEvents operator+ (AudioThreadEvents a, const AudioThreadEvents& b)
    {
        return { a.allocations + b.allocations, a.deallocations + b.deallocations, a.mutexLocks + b.mutexLocks };
    }

    void fillWithNoise (juce::AudioBuffer<float>& buffer, juce::Random& random)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i, random.nextFloat() * 1.6f - 0.8f);
    }
}

// The counting must be able to fail: each of these, done on the watched thread, is seen.
TEST (AudioThreadMonitor, CountsAllocationsAndLocksOnTheWatchedThread)
{
    std::mutex mutex;
    juce::CriticalSection section;

    const std::vector<ControlCase> cases {
        { "operator new", [] { sink = ::operator new (16); ::operator delete (sink); }, true, false },
        { "aligned operator new", [] { sink = ::operator new (100, std::align_val_t (64)); ::operator delete (sink, std::align_val_t (64)); }, true, false },
        { "malloc", [] { sink = std::malloc (16); std::free (sink); }, true, false },
        { "calloc", [] { sink = std::calloc (4, 4); std::free (sink); }, true, false },
        { "vector growth", [] { std::vector<float> v (100); sink = v.data(); }, true, false },
        { "std::mutex", [&] { const std::lock_guard<std::mutex> lock (mutex); }, false, true },
        { "try_lock", [&] { if (mutex.try_lock()) mutex.unlock(); }, false, true },
        { "juce::CriticalSection", [&] { const juce::ScopedLock lock (section); }, false, true },
        { "arithmetic only", [] { sink = reinterpret_cast<void*> ((size_t) std::atof ("1") + 7); }, false, false },
    };

    for (const auto& c : cases)
    {
        const auto events = watchThisThread (c.work);
        EXPECT_EQ (events.allocations > 0, c.allocates) << c.name;
        EXPECT_EQ (events.deallocations > 0, c.allocates) << c.name;
        EXPECT_EQ (events.mutexLocks > 0, c.locks) << c.name;
    }
}

TEST (AudioThreadMonitor, IgnoresOtherThreads)
{
    std::atomic<bool> go { false }, done { false };
    std::mutex mutex;

    std::thread other ([&] {
        while (! go.load())
            std::this_thread::yield();
        std::vector<float> v (100);
        sink = v.data();
        const std::lock_guard<std::mutex> lock (mutex);
        done = true;
    });

    const auto events = watchThisThread ([&] {
        go = true;
        while (! done.load()) {}
    });
    other.join();

    EXPECT_EQ (events.allocations, 0);
    EXPECT_EQ (events.deallocations, 0);
    EXPECT_EQ (events.mutexLocks, 0);
}

class RealtimeProcessBlock : public ::testing::TestWithParam<std::tuple<int, int>> {};

// Every host block size, with all nine parameters moved before every block: processBlock
// neither allocates, frees nor locks.
TEST_P (RealtimeProcessBlock, NeitherAllocatesNorLocks)
{
    const auto [blockSize, channels] = GetParam();

    KrumbAudioProcessor processor;
    if (channels == 1)
    {
        juce::AudioProcessor::BusesLayout mono;
        mono.inputBuses.add (juce::AudioChannelSet::mono());
        mono.outputBuses.add (juce::AudioChannelSet::mono());
        ASSERT_TRUE (processor.setBusesLayout (mono));
    }
    processor.prepareToPlay (48000.0, 256);

    std::vector<juce::RangedAudioParameter*> parameters;
    for (const auto* id : ParameterIds::all)
        parameters.push_back (processor.apvts.getParameter (id));

    juce::AudioBuffer<float> buffer (channels, blockSize);
    juce::MidiBuffer midi;
    juce::Random random (7);
    const auto processOneBlock = [&] { processor.processBlock (buffer, midi); };

    // At least a second of audio, so that many slices are chosen, replayed and faded.
    const int numBlocks = std::max (4, 48000 / blockSize + 1);
    AudioThreadEvents total;

    for (int block = 0; block < numBlocks; ++block)
    {
        for (auto* parameter : parameters)
            parameter->setValueNotifyingHost (random.nextFloat());
        fillWithNoise (buffer, random);

        total = total + watchThisThread (processOneBlock);
    }

    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.deallocations, 0);
    EXPECT_EQ (total.mutexLocks, 0);
}

INSTANTIATE_TEST_SUITE_P (HostBlocks, RealtimeProcessBlock,
                          ::testing::Combine (::testing::Values (1, 63, 256, 1000, 8192), ::testing::Values (1, 2)),
                          [] (const auto& testInfo) {
                              return "block" + std::to_string (std::get<0> (testInfo.param))
                                   + (std::get<1> (testInfo.param) == 1 ? "_mono" : "_stereo");
                          });

// A repeated prepare at the same rate with no larger block keeps the capture buffer; a new
// rate must rebuild it, which the monitor sees.
TEST (RealtimePrepare, SameRateAndSmallerBlockAllocatesNothing)
{
    struct Case { double sampleRate; int blockSize; bool allocates; };
    const Case cases[] { { 48000.0, 64, false }, { 48000.0, 256, false }, { 96000.0, 256, true } };

    for (const auto& c : cases)
    {
        KrumbAudioProcessor processor;
        processor.prepareToPlay (48000.0, 256);

        const auto events = watchThisThread ([&] { processor.prepareToPlay (c.sampleRate, c.blockSize); });

        EXPECT_EQ (events.allocations > 0, c.allocates) << c.sampleRate << " " << c.blockSize;
        EXPECT_EQ (events.mutexLocks, 0) << c.sampleRate << " " << c.blockSize;
    }
}

// The project's own format clients on the audio thread: the host's values for all nine
// parameters set before every block, and blocks up to four times the announced maximum, in
// place and out of place.
TEST (RealtimeClientInstance, SettingHostValuesAndProcessingNeitherAllocatesNorLocks)
{
    for (const bool outOfPlace : { false, true })
    {
        ClientInstance client;
        client.activate (48000.0, 256);

        juce::AudioBuffer<float> input (2, 1024), output (2, 1024);
        float* outputs[] { (outOfPlace ? output : input).getWritePointer (0), (outOfPlace ? output : input).getWritePointer (1) };
        juce::Random random (11);
        AudioThreadEvents total;

        for (int block = 0; block < 200; ++block)
        {
            fillWithNoise (input, random);
            const int length = block % 5 == 0 ? 1024 : 1 + random.nextInt (256);
            float values[ClientInstance::numParameters];
            for (auto& value : values)
                value = random.nextFloat();

            total = total + watchThisThread ([&] {
                for (int i = 0; i < ClientInstance::numParameters; ++i)
                    client.setValueFromHost (i, values[i]);
                client.process (input.getArrayOfReadPointers(), outputs, 2, length);
            });
        }

        EXPECT_EQ (total.allocations, 0) << outOfPlace;
        EXPECT_EQ (total.deallocations, 0) << outOfPlace;
        EXPECT_EQ (total.mutexLocks, 0) << outOfPlace;
    }
}

// The built Krumb.clap in the project's CLAP host: blocks carrying the host's values, value events
// inside the block (the block processed in pieces) and modulation, any length up to the
// announced maximum, in place and not: the CLAP's process path neither allocates nor locks.
TEST (RealtimeClap, ProcessWithEventsNeitherAllocatesNorLocks)
{
    for (const bool inPlace : { false, true })
    {
        auto loaded = ClapPluginInstance::load (juce::File (KRUMB_CLAP_PATH));
        ASSERT_NE (loaded.instance, nullptr) << loaded.error;
        auto& plugin = *loaded.instance;
        plugin.setInPlace (inPlace);
        plugin.prepareToPlay (48000.0, 1024);

        juce::AudioBuffer<float> storage (2, 1024);
        juce::MidiBuffer midi;
        juce::Random random (13);
        AudioThreadEvents total;
        const auto& parameters = plugin.getParameters();

        for (int block = 0; block < 300; ++block)
        {
            const int length = block % 7 == 0 ? 1024 : 1 + random.nextInt (1024);
            juce::AudioBuffer<float> buffer (storage.getArrayOfWritePointers(), 2, length);
            fillWithNoise (buffer, random);
            const auto index = random.nextInt (ClientInstance::numParameters);
            const auto value = random.nextFloat();
            const auto at = (uint32_t) random.nextInt (length);

            total = total + watchThisThread ([&] {
                parameters[index]->setValue (value);
                plugin.addEventForNextBlock ({ at, random.nextInt ((int) Parameters::numSound), 0.25 * value });
                plugin.addEventForNextBlock ({ at, random.nextInt ((int) Parameters::numSound), 0.1, CLAP_EVENT_PARAM_MOD });
                plugin.processBlock (buffer, midi);
            });
        }

        EXPECT_EQ (total.allocations, 0) << inPlace;
        EXPECT_EQ (total.deallocations, 0) << inPlace;
        EXPECT_EQ (total.mutexLocks, 0) << inPlace;

        // The monitor sees inside the module: its value texts are strings made there.
        const auto* params = plugin.extension<clap_plugin_params_t> (CLAP_EXT_PARAMS);
        clap_param_info_t info {};
        ASSERT_TRUE (params->get_info (plugin.getPlugin(), 0, &info));
        char text[64] {};
        EXPECT_GT (watchThisThread ([&] { params->value_to_text (plugin.getPlugin(), info.id, 0.5, text, sizeof (text)); }).allocations, 0);
    }
}

// The built LV2 library as an LV2 host runs it: every control port moved before every run, and
// runs longer than the announced block length.
TEST (RealtimeLv2, RunNeitherAllocatesNorLocks)
{
    void* library = dlopen (KRUMB_LV2_BUNDLE_PATH "/libKrumb.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<const LV2_Descriptor* (*) (uint32_t)> (dlsym (library, "lv2_descriptor"));
    ASSERT_NE (entry, nullptr);
    const auto* descriptor = entry (0);

    std::map<std::string, LV2_URID> uris;
    LV2_URID_Map map { &uris, [] (LV2_URID_Map_Handle h, const char* uri) {
        auto& known = *static_cast<std::map<std::string, LV2_URID>*> (h);
        return known.emplace (uri, (LV2_URID) known.size() + 1).first->second;
    } };
    const int32_t blockLength = 256;
    const LV2_Options_Option options[] {
        { LV2_OPTIONS_INSTANCE, 0, map.map (&uris, LV2_BUF_SIZE__maxBlockLength), sizeof (blockLength), map.map (&uris, LV2_ATOM__Int), &blockLength },
        { LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr }
    };
    const LV2_Feature mapFeature { LV2_URID__map, &map }, optionsFeature { LV2_OPTIONS__options, (void*) options };
    const LV2_Feature* const features[] { &mapFeature, &optionsFeature, nullptr };
    LV2_Handle handle = nullptr;
    // The counting reaches into the library: making an instance allocates.
    EXPECT_GT (watchThisThread ([&] { handle = descriptor->instantiate (descriptor, 48000.0, "", features); }).allocations, 0);
    ASSERT_NE (handle, nullptr);

    // Ports 0 to 3 the audio, 4 to 12 the parameters (the last the enabled switch), then latency
    // and free-wheeling.
    juce::AudioBuffer<float> audio (2, 1024);
    float controls[11] {};
    for (uint32_t port = 0; port < 4; ++port)
        descriptor->connect_port (handle, port, audio.getWritePointer ((int) port % 2));
    for (uint32_t port = 4; port < 15; ++port)
        descriptor->connect_port (handle, port, &controls[port - 4]);
    descriptor->activate (handle);

    juce::Random random (3);
    AudioThreadEvents total;
    for (int run = 0; run < 300; ++run)
    {
        fillWithNoise (audio, random);
        for (int i = 0; i < 9; ++i)
            controls[i] = i == 7 ? random.nextFloat() * 36.0f - 24.0f : random.nextFloat();
        const auto frames = (uint32_t) (run % 7 == 0 ? 1024 : 1 + random.nextInt (256));
        total = total + watchThisThread ([&] { descriptor->run (handle, frames); });
    }

    descriptor->deactivate (handle);
    descriptor->cleanup (handle);
    dlclose (library);

    EXPECT_EQ (total.allocations, 0);
    EXPECT_EQ (total.deallocations, 0);
    EXPECT_EQ (total.mutexLocks, 0);
}
