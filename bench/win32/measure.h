// What the Windows benchmarks measure with: the processor time the process
// has used, the median of a run of figures, and the Linux figure to compare.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

// Milliseconds of processor time, user and kernel, this process has used.
inline double CpuMs() {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ms = [](FILETIME t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 1e4;
    };
    return ms(kernel) + ms(user);
}

// The middle of the figures (the upper middle of an even count), 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The Linux program's loading run (window shown to list filled), when
// bench/win32/run.sh measured it on the same desktop just before.
inline std::string LinuxLoadingRun() {
    const char* figure = std::getenv("LINUX_LOADING_MS");
    return figure && *figure ? "Linux " + std::string(figure) + " ms" : "Linux not measured in this run";
}

}  // namespace bench
