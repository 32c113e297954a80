#include "host/SameFile.h"

#if JUCE_WINDOWS
 #include "process/WindowsApi.h"
 #include <vector>
#else
 #include <filesystem>
#endif

#if JUCE_WINDOWS
namespace
{
    // The Windows C library's stat reports no file numbers and the drive as the device, so
    // the file itself is asked: its volume and file index, and its final path, which resolves
    // drive letters, links and mapped folders (under Wine, C: and the same folder through Z:).
    struct Identity
    {
        bool valid = false;
        DWORD volume = 0, indexHigh = 0, indexLow = 0;
        juce::String finalPath;
    };

    Identity identityOf (const juce::File& file)
    {
        Identity identity;
        const HANDLE handle = CreateFileW (file.getFullPathName().toWideCharPointer(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (handle == INVALID_HANDLE_VALUE)
            return identity;

        BY_HANDLE_FILE_INFORMATION information {};
        if (GetFileInformationByHandle (handle, &information))
        {
            identity.valid = true;
            identity.volume = information.dwVolumeSerialNumber;
            identity.indexHigh = information.nFileIndexHigh;
            identity.indexLow = information.nFileIndexLow;
        }

        std::vector<wchar_t> path (32768);
        if (const auto length = GetFinalPathNameByHandleW (handle, path.data(), (DWORD) path.size(), FILE_NAME_NORMALIZED);
            length > 0 && length < path.size())
            identity.finalPath = juce::String (path.data(), (size_t) length);

        CloseHandle (handle);
        return identity;
    }
}
#endif

bool isSameFile (const juce::File& a, const juce::File& b)
{
    if (a == b)
        return true;

   #if JUCE_WINDOWS
    const auto first = identityOf (a), second = identityOf (b);
    return first.valid && second.valid
        && ((first.volume == second.volume && first.indexHigh == second.indexHigh && first.indexLow == second.indexLow)
            || (first.finalPath.isNotEmpty() && first.finalPath.equalsIgnoreCase (second.finalPath)));
   #else
    std::error_code error;
    return std::filesystem::equivalent (a.getFullPathName().toStdString(), b.getFullPathName().toStdString(), error);
   #endif
}
