#include "shell/Descriptors.h"

#include <QCoreApplication>

#include <algorithm>
#include <fcntl.h>
#include <sys/resource.h>

namespace {
struct Descriptors {
    Q_DECLARE_TR_FUNCTIONS(Descriptors)
};
} // namespace

int FreeDescriptors(int enough) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return enough;
    if (limit.rlim_cur == RLIM_INFINITY) return enough;
    // Descriptors are handed out lowest first, so what counts is how many
    // numbers under the limit are unused; a huge limit has enough of them.
    const rlim_t top = limit.rlim_cur;
    int free = 0;
    for (rlim_t fd = 0; fd < top && free < enough; ++fd)
        if (fcntl(static_cast<int>(fd), F_GETFD) < 0) ++free;
    return free;
}

int MakeRoomForDescriptors(int wanted) {
    const int free = FreeDescriptors(wanted);
    if (free >= wanted) return free;
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return free;
    limit.rlim_cur = limit.rlim_max;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return free;
    return FreeDescriptors(wanted);
}

QString TooFewDescriptorsText(int free) {
    return Descriptors::tr("dbfview: слишком мало свободных дескрипторов файлов: %1, нужно не "
                           "меньше %2. Поднимите предел открытых файлов (ulimit -n).\n")
        .arg(free)
        .arg(kDescriptorsWanted);
}
