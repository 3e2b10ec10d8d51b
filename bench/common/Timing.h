#pragma once
// The figures the timing benchmarks print: this thread's CPU time, which is
// what the work itself costs while other programs share the cores, and the
// median of a series.

#include <algorithm>
#include <ctime>
#include <vector>

namespace bench {

inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace bench
