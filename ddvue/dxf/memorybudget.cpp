// SPDX-License-Identifier: MIT
#include "memorybudget.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace ddvue {

// The first number of /proc/self/statm, in pages.
qint64 addressSpaceUsed()
{
    std::FILE *statm = std::fopen("/proc/self/statm", "re");
    if (!statm)
        return 0;
    unsigned long long pages = 0;
    const int read = std::fscanf(statm, "%llu", &pages);
    std::fclose(statm);
    // A failed read counts as nothing used, so the whole limit then seems left.
    return read == 1 ? qint64(pages) * qint64(::sysconf(_SC_PAGESIZE)) : 0;
}

qint64 addressSpaceLeft()
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return -1;
    // Held at 0 or above, since -1 tells the caller there is no limit.
    return std::max<qint64>(0, qint64(limit.rlim_cur) - addressSpaceUsed());
}

bool roomForEntities(qint64 entities)
{
    const qint64 left = addressSpaceLeft();
    // Dividing avoids the overflow a product could meet: with 1000 bytes left, 3 entities fit
    // (1000 / 256) and 4 do not.
    return left < 0 || entities <= left / bytesPerEntity;
}

} // namespace ddvue
