// Uninstall.exe, as KrumbSetup.nsi installs it beside the renderer: runs Krumb's uninstaller
// (KrumbUninstall.nsi, packed in here as a resource) from a folder of its own in the temporary
// folder, waits for it, and once it has removed Krumb moves this file out of the installation
// too, so that everything is done when this program ends and nothing is left to act later.
// An NSIS program keeps its own file open without letting it be moved or deleted; this one holds
// its file only as a running program's image, which Windows lets be moved (not deleted).
// The exit code is the uninstaller's: 0 removed, 1 cancelled, 2 nothing changed (a file in use).
#include <windows.h>

#include <string>

namespace
{
    constexpr int uninstallerResource = 1; // Uninstall.rc.in
    constexpr DWORD cannotStart = 3;

    std::wstring ownPath()
    {
        std::wstring path (32768, L'\0');
        path.resize (GetModuleFileNameW (nullptr, path.data(), (DWORD) path.size()));
        return path;
    }

    std::wstring parentOf (const std::wstring& path) { return path.substr (0, path.find_last_of (L'\\')); }

    std::wstring temporaryFolder()
    {
        std::wstring path (MAX_PATH + 1, L'\0');
        path.resize (GetTempPathW ((DWORD) path.size(), path.data()));
        return path; // ends in a backslash
    }

    bool writeUninstaller (const std::wstring& target)
    {
        auto* found = FindResourceW (nullptr, MAKEINTRESOURCEW (uninstallerResource), MAKEINTRESOURCEW (10) /* RT_RCDATA */);
        auto* loaded = found != nullptr ? LoadResource (nullptr, found) : nullptr;
        if (loaded == nullptr)
            return false;

        const auto size = SizeofResource (nullptr, found);
        auto* file = CreateFileW (target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        DWORD written = 0;
        const bool complete = WriteFile (file, LockResource (loaded), size, &written, nullptr) && written == size;
        return CloseHandle (file) && complete;
    }

    DWORD runAndWait (std::wstring commandLine, const std::wstring& folder)
    {
        STARTUPINFOW startup {};
        startup.cb = sizeof (startup);
        PROCESS_INFORMATION process {};
        if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup, &process))
            return cannotStart;

        WaitForSingleObject (process.hProcess, INFINITE);
        DWORD code = cannotStart;
        GetExitCodeProcess (process.hProcess, &code);
        CloseHandle (process.hThread);
        CloseHandle (process.hProcess);
        return code;
    }

    // Into the temporary folder, to be deleted when Windows next starts; where that folder lies
    // on another drive, beside the installation's folder, which then goes at the next start too.
    void moveOwnFileAway (const std::wstring& self, const std::wstring& away)
    {
        const auto vendorFolder = parentOf (parentOf (self));
        auto target = away;
        if (! MoveFileExW (self.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
        {
            target = vendorFolder + L"\\~" + away.substr (away.find_last_of (L'\\') + 1);
            if (! MoveFileExW (self.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
                return;
            MoveFileExW (vendorFolder.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
        }
        MoveFileExW (target.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    }
}

int WINAPI wWinMain (HINSTANCE, HINSTANCE, PWSTR arguments, int)
{
    const auto self = ownPath();
    const auto installFolder = parentOf (self);
    const auto temporary = temporaryFolder();
    const auto name = L"Krumb-uninstall-" + std::to_wstring (GetCurrentProcessId());
    const auto workFolder = temporary + name;
    const auto uninstaller = workFolder + L"\\Uninstall.exe";

    // No folder can be removed while it is a program's current folder.
    SetCurrentDirectoryW (temporary.c_str());

    DWORD code = cannotStart;
    if (CreateDirectoryW (workFolder.c_str(), nullptr) && writeUninstaller (uninstaller))
        // NSIS takes the installation's folder from /D=, last on the line and never quoted.
        code = runAndWait (L"\"" + uninstaller + L"\" " + arguments + L" /D=" + installFolder, workFolder);
    DeleteFileW (uninstaller.c_str());
    RemoveDirectoryW (workFolder.c_str());

    if (code == 0)
    {
        moveOwnFileAway (self, temporary + name + L".exe");
        RemoveDirectoryW (installFolder.c_str());
        RemoveDirectoryW (parentOf (installFolder).c_str()); // Quellbrook Labs, when no other product of ours is left
    }
    return (int) code;
}
