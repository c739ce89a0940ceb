#pragma once
// The argument handling both art tools share: --help prints the usage on
// stdout and ends well, a wrong count or an unknown option prints it on stderr.
#include <cstdio>
#include <cstring>
#include <optional>

namespace ovart {

// An exit code when the tool should stop here; nothing when it should go on
// with its `count` positional arguments.
inline std::optional<int> UsageExit(int argc, char** argv, int count, const char* usage) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(usage, stdout);
        return 0;
    }
    bool ok = argc == count + 1;
    for (int i = 1; ok && i < argc; ++i)
        ok = argv[i][0] != '-';
    if (ok)
        return std::nullopt;
    std::fputs(usage, stderr);
    return 2;
}

} // namespace ovart
