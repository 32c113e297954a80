#include "host/PendingOutput.h"
#include "host/ProgressBar.h"
#include "host/WavHeader.h"
#include "host/WriteProblem.h"
#include "process/TemporaryHome.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    juce::StringArray namesIn (const juce::File& folder)
    {
        juce::StringArray names;
        for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        return names;
    }
}

TEST (PendingOutput, TargetAppearsOnlyOnCommitAndNothingElseIsLeft)
{
    TemporaryHome home;
    const auto target = home.folder().getChildFile ("out.wav");

    {
        PendingOutput abandoned (target);
        ASSERT_TRUE (abandoned.file().replaceWithText ("half a render"));
        EXPECT_EQ (abandoned.file().getParentDirectory(), home.folder());
        EXPECT_FALSE (target.exists());
    }
    EXPECT_EQ (namesIn (home.folder()), juce::StringArray ({ ".config" }));

    for (const auto* content : { "first render", "second render" }) // the second replaces the first
    {
        PendingOutput output (target);
        ASSERT_TRUE (output.file().replaceWithText (content));
        ASSERT_TRUE (output.commit());
        EXPECT_EQ (target.loadFileAsString(), content);
    }
    auto names = namesIn (home.folder());
    names.sort (false);
    EXPECT_EQ (names, juce::StringArray ({ ".config", "out.wav" }));
}

TEST (ProgressBar, DrawsOnlyAfterTheDelayAndWhenThePercentageMoves)
{
    std::ostringstream out;
    ProgressBar bar (out, 2.0);

    bar.update (0.3, 1.9);
    EXPECT_EQ (out.str(), "");

    bar.update (0.3, 2.0);
    bar.update (0.301, 2.1);
    EXPECT_EQ (out.str(), "\r[######              ]  30%");

    bar.update (0.5, 2.5);
    bar.finish();
    EXPECT_EQ (out.str(), "\r[######              ]  30%\r[##########          ]  50%\r[####################] 100%\n");

    std::ostringstream quick;
    ProgressBar shortRender (quick, 2.0);
    shortRender.update (0.9, 1.0);
    shortRender.finish();
    EXPECT_EQ (quick.str(), "");
}

// The names Windows gives no file: its reserved characters in any part after the root, and its
// device names whatever the extension or case.
TEST (WindowsNames, RefusedWithTheReason)
{
    struct Case { const char* path; const char* reason; };
    const Case cases[] {
        { "C:\\renders\\take 1.wav", "" },
        { "take 1.wav", "" },
        { "\\\\server\\share\\take.wav", "" },
        { "\\\\?\\C:\\renders\\take.wav", "" },
        { "C:take.wav", "" }, // the current folder of drive C:
        { "C:\\renders\\take?.wav", "Windows does not allow ? in a file name" },
        { "take*.wav", "Windows does not allow * in a file name" },
        { "C:\\renders\\take:2.wav", "Windows does not allow : in a file name" },
        { "a|b.wav", "Windows does not allow | in a file name" },
        { "C:\\re<n>ders\\take.wav", "Windows does not allow < in a file name" },
        { "say \"hi\".wav", "Windows does not allow \" in a file name" },
        { "NUL", "NUL is a device name on Windows, not a file name" },
        { "C:\\renders\\aux", "AUX is a device name on Windows, not a file name" },
        { "C:\\con.take.wav", "CON is a device name on Windows, not a file name" },
        { "D:\\LPT9\\take.wav", "LPT9 is a device name on Windows, not a file name" },
        { "COM0.wav", "" }, // only COM1 to COM9 are ports
        { "NULL.wav", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (whyWindowsRefusesName (c.path), c.reason) << c.path;
}

// A render of 4 GiB or more is RF64, whose header JUCE writes as WAVE_FORMAT_EXTENSIBLE with the
// IEEE float sub-format for every 32-bit file: a float file keeps it, an integer file gets the
// PCM sub-format (GUID 00000001-0000-0010-8000-00aa00389b71 in place of 00000003-...).
TEST (WavHeader, AnRf64FileKeepsItsExtensibleFormat)
{
    TemporaryHome home;
    const auto file = home.folder().getChildFile ("long.wav");

    juce::MemoryOutputStream rf64;
    rf64.write ("RF64", 4);
    rf64.writeInt (-1);
    rf64.write ("WAVEds64", 8);
    rf64.writeInt (28);
    rf64.writeRepeatedByte (0, 28);
    rf64.write ("fmt ", 4);
    rf64.writeInt (40);
    const juce::uint8 format[] { 0xfe, 0xff, 2, 0, 0x80, 0xbb, 0, 0, 0, 0xdc, 5, 0, 8, 0, 32, 0, // extensible, stereo, 48 kHz, 32 bits
                                 22, 0, 32, 0, 0, 0, 0, 0,                                        // cbSize, valid bits, no channel mask
                                 3, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xaa, 0, 0x38, 0x9b, 0x71 }; // KSDATAFORMAT_SUBTYPE_IEEE_FLOAT
    rf64.write (format, sizeof (format));
    rf64.write ("data", 4);
    rf64.writeInt (-1);
    rf64.writeRepeatedByte (0, 64);
    const juce::MemoryBlock written (rf64.getData(), rf64.getDataSize());
    const auto subFormat = (size_t) (12 + 8 + 28 + 8 + 24);

    ASSERT_TRUE (file.replaceWithData (written.getData(), written.getSize()));
    EXPECT_TRUE (WavHeader::completeFloat (file));
    juce::MemoryBlock floatFile;
    file.loadFileAsData (floatFile);
    EXPECT_TRUE (floatFile == written);

    EXPECT_TRUE (WavHeader::markAsInteger (file));
    juce::MemoryBlock integerFile;
    file.loadFileAsData (integerFile);
    auto expected = written;
    expected[subFormat] = 1;
    EXPECT_TRUE (integerFile == expected);
}
