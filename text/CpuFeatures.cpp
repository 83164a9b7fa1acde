#include "text/CpuFeatures.h"

#if defined(__x86_64__) && defined(__GNUC__)
// Asked from static initialisers too, so the feature table is filled first.
bool CpuHasBytePermutes() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi");
}
#else
bool CpuHasBytePermutes() {
    return false;
}
#endif
