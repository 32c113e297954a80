#include "FileSystemFaults.h"
#include "process/TemporaryHome.h"
#include "processor/KrumbAudioProcessor.h"
#include "support/ProcessorSnapshot.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace
{
    juce::String presetText (const juce::String& name, float twist, const juce::String& extraChildren = {})
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<KrumbState presetName=\"" + name + "\">" + extraChildren
             + "<PARAM id=\"twist\" value=\"" + juce::String (twist) + "\"/></KrumbState>\n";
    }

    class FileSystemFault : public ::testing::Test
    {
    protected:
        void setTwist (float value) { setRealValue (processor, "twist", value); }
        float twist() const { return realValue (processor, "twist"); }

        TemporaryHome home;
        KrumbAudioProcessor processor;
        const juce::File userFolder = processor.getUserPresetFolder();
    };
}

TEST_F (FileSystemFault, UserFolderIsAFile)
{
    userFolder.getParentDirectory().createDirectory();
    ASSERT_TRUE (userFolder.replaceWithText ("not a folder"));
    const auto before = ProcessorSnapshot::of (processor);

    EXPECT_FALSE (processor.saveUserPreset ("Mine").exists());
    EXPECT_FALSE (processor.loadPresetFile (userFolder.getChildFile ("Mine.xml"), false));
    EXPECT_FALSE (processor.deleteUserPreset (userFolder));
    before.expectUnchangedIn (processor);
    EXPECT_EQ (userFolder.loadFileAsString(), "not a folder");

    // The factory presets still install beside it.
    processor.installFactoryPresets();
    EXPECT_EQ (processor.getFactoryPresetFolder().getNumberOfChildFiles (juce::File::findFiles), 9);
    EXPECT_TRUE (processor.getPresetRootFolder().getChildFile (".factory-v1").existsAsFile());
}

TEST_F (FileSystemFault, UserFolderIsReadOnly)
{
    setTwist (0.2f);
    const auto keep = processor.saveUserPreset ("Keep");
    ASSERT_TRUE (keep.existsAsFile());
    const auto keptText = keep.loadFileAsString();
    setTwist (0.8f);
    ASSERT_EQ (chmod (userFolder.getFullPathName().toRawUTF8(), 0555), 0);
    const auto before = ProcessorSnapshot::of (processor);

    {
        // Root ignores the mode bits; for this scope the thread obeys them like any user.
        PermissionChecksEnforced asAnOrdinaryUser;
        EXPECT_FALSE (processor.saveUserPreset ("New").exists());
        EXPECT_FALSE (processor.saveUserPreset ("Keep").exists());
        EXPECT_FALSE (processor.deleteUserPreset (keep));
        before.expectUnchangedIn (processor);

        // Reading still works.
        EXPECT_TRUE (processor.loadPresetFile (keep, false));
        EXPECT_FLOAT_EQ (twist(), 0.2f);
    }

    EXPECT_EQ (keep.loadFileAsString(), keptText);
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (FileSystemFault, UserFolderDisappearsBetweenListingAndLoading)
{
    ASSERT_TRUE (processor.saveUserPreset ("A").existsAsFile());
    ASSERT_TRUE (processor.saveUserPreset ("B").existsAsFile());
    const auto listed = userFolder.findChildFiles (juce::File::findFiles, false, "*.xml");
    ASSERT_EQ (listed.size(), 2);

    ASSERT_TRUE (userFolder.deleteRecursively());
    setTwist (0.7f);
    const auto before = ProcessorSnapshot::of (processor);

    for (const auto& file : listed)
    {
        EXPECT_FALSE (processor.loadPresetFile (file, false)) << file.getFileName();
        EXPECT_FALSE (processor.deleteUserPreset (file)) << file.getFileName();
    }
    before.expectUnchangedIn (processor);

    // Saving brings the folder back.
    EXPECT_TRUE (processor.saveUserPreset ("C").existsAsFile());
}

TEST_F (FileSystemFault, PresetFileIsADirectory)
{
    const auto directory = userFolder.getChildFile ("Dir.xml");
    ASSERT_TRUE (directory.getChildFile ("inside.txt").create().wasOk());
    const auto before = ProcessorSnapshot::of (processor);

    EXPECT_FALSE (processor.loadPresetFile (directory, false));
    EXPECT_FALSE (processor.deleteUserPreset (directory));
    EXPECT_FALSE (processor.saveUserPreset ("Dir").exists());
    before.expectUnchangedIn (processor);
    EXPECT_TRUE (directory.getChildFile ("inside.txt").existsAsFile());
}

TEST_F (FileSystemFault, DanglingSymlinkIsNoPresetAndSavingReplacesOnlyTheLink)
{
    const auto nowhere = home.folder().getChildFile ("nowhere.xml");
    const auto ghost = userFolder.getChildFile ("Ghost.xml");
    ASSERT_TRUE (userFolder.createDirectory());
    ASSERT_TRUE (nowhere.createSymbolicLink (ghost, false));
    const auto before = ProcessorSnapshot::of (processor);

    EXPECT_FALSE (processor.loadPresetFile (ghost, false));
    EXPECT_FALSE (processor.deleteUserPreset (ghost));
    before.expectUnchangedIn (processor);

    EXPECT_EQ (processor.saveUserPreset ("Ghost"), ghost);
    EXPECT_FALSE (ghost.isSymbolicLink());
    EXPECT_TRUE (ghost.existsAsFile());
    EXPECT_FALSE (nowhere.exists());
}

TEST_F (FileSystemFault, SymlinkOutsideTheUserFolderIsReadButNeverWrittenThrough)
{
    const auto outside = home.folder().getChildFile ("Outside").getChildFile ("Precious.xml");
    ASSERT_TRUE (outside.create().wasOk());
    ASSERT_TRUE (outside.replaceWithText (presetText ("Precious", 0.25f)));
    const auto preciousText = outside.loadFileAsString();
    const auto link = userFolder.getChildFile ("Escape.xml");
    ASSERT_TRUE (userFolder.createDirectory());

    for (const bool byDelete : { true, false })
    {
        ASSERT_TRUE (outside.createSymbolicLink (link, true));
        EXPECT_TRUE (processor.loadPresetFile (link, false));
        EXPECT_FLOAT_EQ (twist(), 0.25f);

        if (byDelete)
        {
            EXPECT_TRUE (processor.deleteUserPreset (link));
            EXPECT_FALSE (link.exists());
        }
        else
        {
            setTwist (0.9f);
            EXPECT_EQ (processor.saveUserPreset ("Escape"), link);
            EXPECT_FALSE (link.isSymbolicLink());
            link.deleteFile();
        }
        EXPECT_EQ (outside.loadFileAsString(), preciousText) << (byDelete ? "delete" : "save");
    }
}

TEST_F (FileSystemFault, PresetOfSeveralMegabytes)
{
    ASSERT_TRUE (userFolder.createDirectory());

    // A property the loader ignores, as a host might add to the state tree.
    const auto junk = "<Notes text=\"" + juce::String::repeatedString ("0123456789", 550000) + "\"/>";
    const auto big = userFolder.getChildFile ("Big.xml");
    ASSERT_TRUE (big.replaceWithText (presetText ("Big", 0.125f, junk)));
    ASSERT_GT (big.getSize(), 5 << 20);

    EXPECT_TRUE (processor.loadPresetFile (big, false));
    EXPECT_FLOAT_EQ (twist(), 0.125f);
    EXPECT_EQ (processor.getCurrentPreset().name, "Big");

    const auto garbage = userFolder.getChildFile ("Garbage.xml");
    juce::MemoryBlock bytes (5 << 20);
    juce::Random (7).fillBitsRandomly (bytes.getData(), bytes.getSize());
    ASSERT_TRUE (garbage.replaceWithData (bytes.getData(), bytes.getSize()));
    const auto before = ProcessorSnapshot::of (processor);
    EXPECT_FALSE (processor.loadPresetFile (garbage, false));
    before.expectUnchangedIn (processor);
}

namespace
{
    enum class DiskFault { fullTmpfs, fileSizeLimit };

    const char* nameOf (DiskFault fault) { return fault == DiskFault::fullTmpfs ? "FullTmpfs" : "FileSizeLimit"; }
    void PrintTo (DiskFault fault, std::ostream* out) { *out << nameOf (fault); }

    class FullDisk : public FileSystemFault, public ::testing::WithParamInterface<DiskFault>
    {
    };
}

// A write that runs out of space must leave the preset it would replace as it was, report
// failure and keep the current name, flag and baseline.
TEST_P (FullDisk, KeepsTheExistingPreset)
{
    std::unique_ptr<SmallTmpfs> tmpfs;
    if (GetParam() == DiskFault::fullTmpfs)
    {
        tmpfs = std::make_unique<SmallTmpfs> (userFolder, 64);
        if (! tmpfs->isMounted())
            GTEST_SKIP() << "cannot mount a tmpfs here (needs root with CAP_SYS_ADMIN, not an unprivileged container)";
    }

    setTwist (0.2f);
    const auto keep = processor.saveUserPreset ("Keep");
    ASSERT_TRUE (keep.existsAsFile());
    const auto keptText = keep.loadFileAsString();
    setTwist (0.6f);
    const auto before = ProcessorSnapshot::of (processor);

    juce::File written;
    if (tmpfs != nullptr)
    {
        tmpfs->fillUp();
        written = processor.saveUserPreset ("Keep");
    }
    else
    {
        FileSizeLimit limit (100); // far less than a preset file
        written = processor.saveUserPreset ("Keep");
    }

    EXPECT_FALSE (written.exists());
    EXPECT_EQ (keep.loadFileAsString(), keptText);
    before.expectUnchangedIn (processor);
    EXPECT_FALSE (processor.matchesBaseline());
    EXPECT_EQ (userFolder.findChildFiles (juce::File::findFiles, false, "*.xml").size(), 1);
}

INSTANTIATE_TEST_SUITE_P (FileSystemFault, FullDisk, ::testing::Values (DiskFault::fullTmpfs, DiskFault::fileSizeLimit),
                          [] (const auto& fault) { return nameOf (fault.param); });
