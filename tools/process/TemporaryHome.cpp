#include "process/TemporaryHome.h"

#include <cstdlib>
#include <cwchar>

#if JUCE_WINDOWS
 #include "process/WindowsApi.h"
 #include <process.h>
#else
 #include <unistd.h>
#endif

namespace
{
    // Test processes run in parallel: a name that only checks for an existing folder could be
    // picked by two of them at once, so the process ID and a random part keep each one apart.
    juce::File uniqueFolder()
    {
       #if JUCE_WINDOWS
        // As under an account whose name has letters outside the ANSI code page, which every
        // path the plug-in and the tools touch must keep.
        const auto owner = juce::String::fromUTF8 ("Zoë-Ωμέγα-");
       #else
        const juce::String owner;
       #endif
        return juce::File::getSpecialLocation (juce::File::tempDirectory)
            .getChildFile ("krumb-home-" + owner + juce::String ((int) getpid())
                           + "-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
    }

   #if JUCE_WINDOWS
    // The shell finds the roaming application data folder through this registry value, which
    // holds a path with %USERPROFILE% in it as Windows sets it up. The Windows suites run one
    // process at a time, as the value belongs to the whole (Wine) user.
    const wchar_t* const shellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    juce::String readApplicationData()
    {
        wchar_t value[MAX_PATH * 2] {};
        DWORD size = sizeof (value);
        if (RegGetValueW (HKEY_CURRENT_USER, shellFolders, L"AppData", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                          value, &size) != ERROR_SUCCESS)
            return {};
        return juce::String (value);
    }

    void writeApplicationData (const juce::String& path)
    {
        if (path.isEmpty())
        {
            RegDeleteKeyValueW (HKEY_CURRENT_USER, shellFolders, L"AppData");
            return;
        }

        const auto wide = path.toWideCharPointer();
        RegSetKeyValueW (HKEY_CURRENT_USER, shellFolders, L"AppData", REG_EXPAND_SZ, wide,
                         (DWORD) ((std::wcslen (wide) + 1) * sizeof (wchar_t)));
    }
   #else
    juce::String readEnvironment (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? juce::String (value) : juce::String();
    }
   #endif
}

TemporaryHome::TemporaryHome() : root (uniqueFolder())
{
    const auto applicationData = root.getChildFile (applicationDataFolder);
    applicationData.createDirectory();

   #if JUCE_WINDOWS
    previousConfig = readApplicationData();
    writeApplicationData (applicationData.getFullPathName());
   #else
    previousHome = readEnvironment ("HOME");
    previousConfig = readEnvironment ("XDG_CONFIG_HOME");
    setenv ("HOME", root.getFullPathName().toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", applicationData.getFullPathName().toRawUTF8(), 1);
   #endif
}

TemporaryHome::~TemporaryHome()
{
   #if JUCE_WINDOWS
    writeApplicationData (previousConfig);
   #else
    setenv ("HOME", previousHome.toRawUTF8(), 1);
    setenv ("XDG_CONFIG_HOME", previousConfig.toRawUTF8(), 1);
   #endif
    root.setReadOnly (false, true);
    root.deleteRecursively();
}
