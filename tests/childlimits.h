#pragma once

// For test processes that must meet an ordinary learner's limits: no rights beyond the file modes,
// and a disk that fills up.

#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <unistd.h>

namespace keyflow::test {

inline constexpr uid_t NobodyId = 65534;
inline constexpr gid_t NogroupId = 65534;

// Root writes through any file mode; the unprivileged user does not. True when the process runs as
// an ordinary user from now on.
inline bool DropRoot()
{
    if (::geteuid() != 0)
        return true;
    return ::setgroups(0, nullptr) == 0 && ::setgid(NogroupId) == 0 && ::setuid(NobodyId) == 0
        && ::getuid() == NobodyId;
}

// Writes past the limit fail as on a full disk, instead of ending the process.
inline bool LimitFileSize(rlim_t bytes)
{
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size { bytes, bytes };
    return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
}

} // namespace keyflow::test
