#pragma once
// Runs the probe programs that are built beside the benchmarks (bench/probe/): one line of
// their output, "<key> <number>", is what they measured.
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace Probes {

inline long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// Runs `probe arguments` and reads the number after `key`; -1 when it failed.
inline long long Run(const std::string& probe, const std::string& arguments, const std::string& key) {
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    std::string command = (folder / probe).string() + " " + arguments + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    long long value = -1;
    char line[256];
    std::string format = key + " %lld";
    while (std::fgets(line, sizeof line, out))
        if (std::sscanf(line, format.c_str(), &value) == 1) break;
    return pclose(out) == 0 ? value : -1;
}

}  // namespace Probes
