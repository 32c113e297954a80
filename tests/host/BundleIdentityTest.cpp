#include "host/BundleTestSupport.h"
#include "host/BundleLoader.h"
#include "host/RawVst3Module.h"

#include <gtest/gtest.h>

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wshadow")
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <array>
#include <cstring>

namespace
{
    using Steinberg::IPluginFactory;
    using Steinberg::IPluginFactory2;

    // A class ID's four 32-bit words from its 16 bytes. On Windows the SDK lays them out in the
    // COM order (the first word, then two 16-bit halves of the second, each least significant
    // byte first; the last two words most significant byte first); elsewhere every word runs
    // most significant byte first.
    std::array<juce::uint32, 4> wordsOf (const Steinberg::TUID cid)
    {
        const auto byte = [&cid] (int index) { return (juce::uint32) (juce::uint8) cid[index]; };
        const auto bigEndian = [&byte] (int first) { return byte (first) << 24 | byte (first + 1) << 16 | byte (first + 2) << 8 | byte (first + 3); };
       #if JUCE_WINDOWS
        return { byte (3) << 24 | byte (2) << 16 | byte (1) << 8 | byte (0), byte (5) << 24 | byte (4) << 16 | byte (7) << 8 | byte (6),
                 bigEndian (8), bigEndian (12) };
       #else
        return { bigEndian (0), bigEndian (4), bigEndian (8), bigEndian (12) };
       #endif
    }

    // "Qbrk" and "Krmb", each character's ASCII code in turn from the most significant byte.
    constexpr juce::uint32 manufacturerCode = 0x5162726B;
    constexpr juce::uint32 pluginCode = 0x4B726D62;
}

TEST (BundleIdentity, HostsListOneDistortionEffectByQuellbrookLabs)
{
    auto loaded = BundleLoader::load (builtBundle(), 48000.0, 512);
    ASSERT_NE (loaded.instance, nullptr) << loaded.error;
    const auto& description = loaded.description;

    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Krumb");
    EXPECT_EQ (description.manufacturerName, "Quellbrook Labs");
    EXPECT_EQ (description.version, KRUMB_VERSION);
    EXPECT_TRUE (description.category.contains ("Fx")) << description.category;
    EXPECT_TRUE (description.category.contains ("Distortion")) << description.category;
    EXPECT_FALSE (description.isInstrument);

    auto* component = componentOf (*loaded.instance);
    ASSERT_NE (component, nullptr);
    EXPECT_EQ (component->getBusCount (Steinberg::Vst::kEvent, Steinberg::Vst::kInput), 0);
    EXPECT_EQ (component->getBusCount (Steinberg::Vst::kEvent, Steinberg::Vst::kOutput), 0);
    EXPECT_FALSE (loaded.instance->acceptsMidi());
    EXPECT_FALSE (loaded.instance->producesMidi());
}

TEST (BundleIdentity, FactoryClassIdsCarryTheManufacturerAndPluginCodes)
{
    RawVst3Module module (RawVst3Module::fileIn (builtBundle()));
    ASSERT_NE (module.factory, nullptr);

    Steinberg::PFactoryInfo factoryInfo;
    ASSERT_EQ (module.factory->getFactoryInfo (&factoryInfo), Steinberg::kResultOk);
    EXPECT_STREQ (factoryInfo.vendor, "Quellbrook Labs");
    EXPECT_EQ (factoryInfo.flags, Steinberg::PFactoryInfo::kUnicode);

    IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (module.factory->queryInterface (IPluginFactory2::iid, reinterpret_cast<void**> (&factory2)), Steinberg::kResultOk);

    struct Expected { const char* category; juce::uint32 word2; };
    for (const auto& expected : { Expected { "Audio Module Class", 0x9182FAEB }, Expected { "Component Controller Class", 0x1234ABCD } })
    {
        int found = 0;

        for (Steinberg::int32 index = 0; index < factory2->countClasses(); ++index)
        {
            Steinberg::PClassInfo2 info;
            ASSERT_EQ (factory2->getClassInfo2 (index, &info), Steinberg::kResultOk);
            if (std::strcmp (info.category, expected.category) != 0)
                continue;

            ++found;
            EXPECT_STREQ (info.name, "Krumb");
            EXPECT_STREQ (info.vendor, "Quellbrook Labs");
            EXPECT_STREQ (info.version, KRUMB_VERSION);
            EXPECT_STREQ (info.subCategories, "Fx|Distortion");
            EXPECT_EQ (info.classFlags, 0u);
            EXPECT_EQ (info.cardinality, Steinberg::PClassInfo::kManyInstances);

            const auto words = wordsOf (info.cid);
            EXPECT_EQ (words[0], 0xABCDEF01u) << expected.category;
            EXPECT_EQ (words[1], expected.word2) << expected.category;
            EXPECT_EQ (words[2], manufacturerCode) << expected.category;
            EXPECT_EQ (words[3], pluginCode) << expected.category;
        }

        EXPECT_EQ (found, 1) << expected.category;
    }

    factory2->release();
}

TEST (BundleHostSettings, OneSecondTailAtAnyRateAndOneProgram)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        auto plugin = loadBuiltBundle (sampleRate);
        ASSERT_NE (plugin, nullptr);
        ASSERT_TRUE (BlockRenderer::prepare (*plugin, 2, sampleRate, 512));
        EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 1.0) << sampleRate; // the tail in samples, over the rate
    }

    // One program, in the one program list the client offers, and no program-change parameter.
    auto plugin = loadBuiltBundle();
    ASSERT_NE (plugin, nullptr);
    auto* component = componentOf (*plugin);
    ASSERT_NE (component, nullptr);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)), Steinberg::kResultOk);
    ASSERT_EQ (units->getProgramListCount(), 1);

    Steinberg::Vst::ProgramListInfo list;
    ASSERT_EQ (units->getProgramListInfo (0, list), Steinberg::kResultOk);
    EXPECT_EQ (list.programCount, 1);
    units->release();
    EXPECT_EQ (plugin->getParameters().size(), 9);
}

#if ! JUCE_WINDOWS // read with the build machine's nm; the Windows module is built from the same targets
// The shipped module is a plug-in only: the framework's VST3 hosting, which the project's own
// tools link, is not in it.
TEST (BundleIdentity, TheModuleCarriesNoHostingCode)
{
    const auto module = builtBundle().getChildFile ("Contents/x86_64-linux/Krumb.so");
    ASSERT_TRUE (module.existsAsFile());

    juce::ChildProcess nm;
    ASSERT_TRUE (nm.start (juce::StringArray { "nm", "-C", module.getFullPathName() }));
    const auto symbols = nm.readAllProcessOutput();
    ASSERT_EQ (nm.getExitCode(), 0u);

    EXPECT_TRUE (symbols.contains ("GetPluginFactory")) << "nm read no symbols";
    EXPECT_FALSE (symbols.contains ("VST3PluginFormat"));
    EXPECT_FALSE (symbols.contains ("VST3PluginInstance"));
}
#endif
