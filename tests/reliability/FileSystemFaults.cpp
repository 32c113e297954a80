#include "FileSystemFaults.h"

#include <cstdio>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
    struct Capabilities
    {
        __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 }; // 0: this thread
        __user_cap_data_struct data[2] {};
    };

    bool readCapabilities (Capabilities& caps) { return syscall (SYS_capget, &caps.header, caps.data) == 0; }
    bool writeCapabilities (Capabilities& caps) { return syscall (SYS_capset, &caps.header, caps.data) == 0; }
}

PermissionChecksEnforced::PermissionChecksEnforced()
{
    Capabilities caps;
    if (! readCapabilities (caps))
        return;

    savedEffective = { caps.data[0].effective, caps.data[1].effective };

    for (int capability : { CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER })
        caps.data[capability / 32].effective &= ~(1u << (capability % 32));

    changed = writeCapabilities (caps);
}

PermissionChecksEnforced::~PermissionChecksEnforced()
{
    Capabilities caps;
    if (! changed || ! readCapabilities (caps))
        return;

    caps.data[0].effective = savedEffective[0];
    caps.data[1].effective = savedEffective[1];
    writeCapabilities (caps);
}

FileSizeLimit::FileSizeLimit (rlim_t maximumBytes)
{
    getrlimit (RLIMIT_FSIZE, &previous);
    previousHandler = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limit = previous;
    limit.rlim_cur = maximumBytes;
    setrlimit (RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit (RLIMIT_FSIZE, &previous);
    std::signal (SIGXFSZ, previousHandler);
}

SmallTmpfs::SmallTmpfs (const juce::File& mountPoint, int kilobytes) : folder (mountPoint)
{
    folder.createDirectory();
    const auto options = "size=" + juce::String (kilobytes) + "k";
    mounted = mount ("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", 0, options.toRawUTF8()) == 0;
}

SmallTmpfs::~SmallTmpfs()
{
    if (mounted)
        umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH);
}

void SmallTmpfs::fillUp() const
{
    auto* filler = std::fopen (folder.getChildFile ("filler").getFullPathName().toRawUTF8(), "wb");
    if (filler == nullptr)
        return;

    std::setvbuf (filler, nullptr, _IONBF, 0);
    const char byte = 0;
    while (std::fwrite (&byte, 1, 1, filler) == 1)
    {
    }
    std::fclose (filler);
}
