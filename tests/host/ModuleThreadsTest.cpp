// The threads the built bundles bring into a host process, with the modules opened as a host
// opens them (dlopen, the format's entry points) so that they can be closed again: loaded and
// prepared with no editor, they sleep; modules come and go while others live, and leave nothing.

#include "host/BundleTestSupport.h"
#include "host/Lv2TestSupport.h"
#include "host/RawVst3Module.h"
#include "hosting/Lv2Hosting.h"
#include "process/ThreadWakeUps.h"
#include "support/DesktopPatience.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE


#include <algorithm>
#include <chrono>

namespace
{
    using namespace Steinberg;

    // A component made, set up for 48 kHz stereo in blocks of 512 and activated: what a host
    // holds for a plug-in in a project, with no editor open and nothing playing.
    struct Vst3Instance
    {
        explicit Vst3Instance (RawVst3Module& module)
        {
            if (module.factory == nullptr)
                return;

            for (int32 i = 0; i < module.factory->countClasses() && component == nullptr; ++i)
            {
                PClassInfo info {};
                module.factory->getClassInfo (i, &info);
                if (juce::String (info.category) == kVstAudioEffectClass)
                    module.factory->createInstance (info.cid, Vst::IComponent::iid, (void**) &component);
            }
            if (component == nullptr)
                return;

            component->initialize (nullptr);
            component->queryInterface (Vst::IAudioProcessor::iid, (void**) &processor);
            Vst::ProcessSetup setup { Vst::kRealtime, Vst::kSample32, 512, 48000.0 };
            if (processor != nullptr)
                processor->setupProcessing (setup);
            prepared = component->setActive (true) == kResultOk;
        }

        ~Vst3Instance()
        {
            if (processor != nullptr)
                processor->release();
            if (component != nullptr)
            {
                component->setActive (false);
                component->terminate();
                component->release();
            }
        }

        Vst::IComponent* component = nullptr;
        Vst::IAudioProcessor* processor = nullptr;
        bool prepared = false;
    };

    // Expects every thread in `threads` to settle into sleep: to wake up less than 50 times in a
    // second (a 1 ms poll: about 1000). Start-up work can take a while on a loaded machine, so
    // the second is looked for within the patience; a thread that polls never has one.
    void expectAsleep (const std::set<pid_t>& threads, const char* what)
    {
        const auto busy = [] (const auto& entry) { return entry.second >= 50; };
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) desktopPatienceMs;
        auto wakeUps = ThreadWakeUps::during (threads, 1000);
        while (std::any_of (wakeUps.begin(), wakeUps.end(), busy) && juce::Time::getMillisecondCounter() < deadline)
            wakeUps = ThreadWakeUps::during (threads, 1000);

        for (const auto& [thread, count] : wakeUps)
            EXPECT_LT (count, 50) << what << ": thread " << thread;
    }

    // The threads started since `before`, once no thread has come or gone for 300 ms: a client
    // may start one (a timer thread) a moment after the call that asked for it has returned.
    std::set<pid_t> settledThreadsSince (const std::set<pid_t>& before)
    {
        auto threads = ThreadWakeUps::threadsSince (before);
        for (int i = 0; i < 20; ++i)
        {
            juce::Thread::sleep (300);
            auto now = ThreadWakeUps::threadsSince (before);
            if (now == threads)
                break;
            threads = std::move (now);
        }
        return threads;
    }

    double secondsSince (std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
    }
}

TEST (ModuleThreads, SleepWhileLoadedAndPreparedAsModulesComeAndGo)
{
    const auto hostThreads = ThreadWakeUps::threadsOfThisProcess();

    RawVst3Module vst3 (RawVst3Module::fileIn (builtBundle()));
    Vst3Instance first (vst3), second (vst3);
    ASSERT_TRUE (first.prepared && second.prepared);
    Lv2Hosting::Plugin lv2 (builtLv2Bundle());
    ASSERT_NE (lv2.handle, nullptr);

    const auto pluginThreads = settledThreadsSince (hostThreads);
    ASSERT_FALSE (pluginThreads.empty()); // the clients' message threads at least
    expectAsleep (pluginThreads, "two VST3 instances and an LV2 one");

    // Another copy of the VST3 module loads, prepares and unloads three times over while the
    // others live; each time it leaves no thread behind and the others sleep on.
    juce::TemporaryFile copy (".so");
    ASSERT_TRUE (RawVst3Module::fileIn (builtBundle()).copyFileTo (copy.getFile()));
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            RawVst3Module other (copy.getFile());
            Vst3Instance instance (other);
            ASSERT_TRUE (instance.prepared);
            expectAsleep (ThreadWakeUps::threadsSince (hostThreads), "with the second module loaded");
        }
        EXPECT_LT (secondsSince (start), 10.0) << "unloading hangs";
        EXPECT_EQ (settledThreadsSince (hostThreads), pluginThreads) << round;
    }
    expectAsleep (pluginThreads, "after the second module went");
}

// The LV2 module's own message thread goes with its last instance: the module loads, makes two
// instances and unloads three times over, and each time leaves no thread behind.
TEST (ModuleThreads, TheLv2ModulesThreadGoesWithItsLastInstance)
{
    const auto hostThreads = ThreadWakeUps::threadsOfThisProcess();
    for (int round = 0; round < 3; ++round)
    {
        const auto start = std::chrono::steady_clock::now();
        {
            Lv2Hosting::Plugin first (builtLv2Bundle()), second (builtLv2Bundle());
            ASSERT_NE (first.handle, nullptr);
            ASSERT_NE (second.handle, nullptr);
            const auto threads = settledThreadsSince (hostThreads);
            ASSERT_FALSE (threads.empty()); // the module's message thread at least
            expectAsleep (threads, "two LV2 instances");
        }
        EXPECT_LT (secondsSince (start), 10.0) << "unloading hangs";
        EXPECT_TRUE (settledThreadsSince (hostThreads).empty()) << round;
    }
}
