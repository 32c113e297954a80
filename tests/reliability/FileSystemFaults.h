#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <csignal>
#include <sys/resource.h>

// Ways to make file operations fail that work for root too (the tests run as root in CI, and
// root ignores permission bits).

// Makes the calling thread obey permission bits, as an ordinary user does: drops the
// capabilities that let root bypass them from the thread's effective set and restores them on
// destruction. Capabilities are per thread, so only this thread is affected.
class PermissionChecksEnforced
{
public:
    PermissionChecksEnforced();
    ~PermissionChecksEnforced();

private:
    std::array<unsigned, 2> savedEffective {};
    bool changed = false;
};

// Limits the size of any file this process writes (RLIMIT_FSIZE), so writes stop part-way as
// on a full disk. SIGXFSZ is ignored meanwhile, so a refused write fails instead of killing us.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t maximumBytes);
    ~FileSizeLimit();

private:
    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

// A tiny tmpfs mounted over a folder, when the machine lets us mount (root in most VMs and
// CI runners; not inside unprivileged containers).
class SmallTmpfs
{
public:
    SmallTmpfs (const juce::File& mountPoint, int kilobytes);
    ~SmallTmpfs();

    bool isMounted() const { return mounted; }

    // Fills the file system with one file until no byte more fits.
    void fillUp() const;

private:
    juce::File folder;
    bool mounted = false;
};
