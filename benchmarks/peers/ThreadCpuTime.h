#pragma once

#include <ctime>

namespace vesk::tools
{
// CPU time this thread has used, in nanoseconds: unlike the wall clock it leaves out the time
// other processes on a shared machine take from it.
inline double threadCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}
} // namespace vesk::tools
