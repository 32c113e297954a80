#include "host/WriteProblem.h"

#if JUCE_WINDOWS
 #include "process/WindowsApi.h"
#else
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    // The nearest folder on the way up that exists (the target's own folder, when it exists).
    juce::File nearestExisting (juce::File folder)
    {
        while (! folder.exists() && folder.getParentDirectory() != folder)
            folder = folder.getParentDirectory();
        return folder;
    }

    // Windows opens a device for these names, whatever the extension ("NUL.wav" is NUL).
    juce::String reservedDeviceName (const juce::String& name)
    {
        const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimEnd().toUpperCase();
        const bool numbered = stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT"))
                           && juce::String ("123456789").containsChar (stem.getLastCharacter());
        return numbered || juce::StringArray { "CON", "PRN", "AUX", "NUL" }.contains (stem) ? stem : juce::String();
    }

    // The path after its root: "C:\", "C:", "\\server\share\" or "\\?\C:\".
    juce::String partsAfterRoot (juce::String path)
    {
        if (path.startsWith ("\\\\?\\") || path.startsWith ("\\\\.\\"))
            path = path.substring (4);
        else if (path.startsWith ("\\\\"))
            return path.substring (2).fromFirstOccurrenceOf ("\\", false, false).fromFirstOccurrenceOf ("\\", false, false);

        if (path.length() >= 2 && path[1] == ':' && juce::CharacterFunctions::isLetter (path[0]))
            path = path.substring (2);
        return path;
    }

   #if JUCE_WINDOWS
    bool isReadOnlyFile (const juce::File& file)
    {
        const auto attributes = GetFileAttributesW (file.getFullPathName().toWideCharPointer());
        return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    }

    // Windows folders carry no usable read-only flag; their permissions show when writing.
    bool mayWriteInto (const juce::File&) { return true; }
   #else
    // As the process's effective identity sees it (access() would ask for the real one, which
    // differs for root with its capabilities dropped). A file without any write permission bit
    // is read-only even for root, who could write it anyway.
    bool mayWrite (const juce::File& file)
    {
        return ::faccessat (AT_FDCWD, file.getFullPathName().toRawUTF8(), W_OK, AT_EACCESS) == 0;
    }

    bool isReadOnlyFile (const juce::File& file)
    {
        struct stat status {};
        return ::stat (file.getFullPathName().toRawUTF8(), &status) == 0 && ((status.st_mode & 0222) == 0 || ! mayWrite (file));
    }

    bool mayWriteInto (const juce::File& folder) { return mayWrite (folder); }
   #endif

    juce::String whyNotInFolder (const juce::File& folder)
    {
        if (folder.existsAsFile())
            return folder.getFullPathName() + " is a file, not a folder";
        if (! mayWriteInto (folder))
            return "no permission to write in " + folder.getFullPathName();
        return {};
    }
}

juce::String whyWindowsRefusesName (const juce::String& path)
{
    for (const auto& part : juce::StringArray::fromTokens (partsAfterRoot (path), "\\/", ""))
    {
        for (const auto* character : { "<", ">", ":", "\"", "|", "?", "*" })
            if (part.contains (character))
                return juce::String ("Windows does not allow ") + character + " in a file name";
        if (const auto device = reservedDeviceName (part); device.isNotEmpty())
            return device + " is a device name on Windows, not a file name";
    }
    return {};
}

juce::String whyCannotWrite (const juce::File& target)
{
   #if JUCE_WINDOWS
    if (const auto reason = whyWindowsRefusesName (target.getFileName()); reason.isNotEmpty())
        return reason;
   #endif

    const auto folder = target.getParentDirectory();
    if (! folder.exists())
        return "the folder " + folder.getFullPathName() + " does not exist";

    if (const auto reason = whyNotInFolder (folder); reason.isNotEmpty())
        return reason;

    if (target.existsAsFile() && isReadOnlyFile (target))
        return "the file is read-only";

    return {};
}

juce::String whyCannotCreateFolder (const juce::File& folder)
{
    if (folder.existsAsFile())
        return "it is a file, not a folder";

    return whyNotInFolder (nearestExisting (folder));
}
