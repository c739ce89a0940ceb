#pragma once
// What a benchmark program answers to --help: what it measures, beside which
// peers, the environment variables it reads, then Google Benchmark's own
// flags. Each program gives its text; printing it is done here only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace ov::bench {

struct Knob {
    const char* name; // with its value's shape where it takes one: "OV_BENCH_QUERY=WORD"
    const char* does;
};

// Read through bench/latencies.h by every program that keeps its samples there.
inline constexpr Knob kEveryPass{"OV_BENCH_EVERY_PASS",
                                 "counts every pass of a query as a sample of its own, in "
                                 "place of each query's median pass"};

struct About {
    const char* measures = "";
    const char* peers = "";
    std::vector<Knob> knobs;
    bool benchmarkFlags = true; // false where the program does its own timing and takes no flags
};

namespace detail {

// Text wrapped at 79 columns, each line after `indent` spaces.
inline void PrintWrapped(const char* text, size_t indent) {
    const size_t width = 79 > indent + 20 ? 79 - indent : 20;
    std::string line;
    auto flush = [&] {
        std::printf("%*s%s\n", static_cast<int>(indent), "", line.c_str());
        line.clear();
    };
    for (const char* p = text; *p;) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        if (end == p)
            break;
        if (!line.empty() && line.size() + 1 + size_t(end - p) > width)
            flush();
        if (!line.empty())
            line += ' ';
        line.append(p, end);
        p = end;
    }
    if (!line.empty())
        flush();
}

} // namespace detail

inline void PrintAbout(const char* program, const About& about) {
    const char* slash = std::strrchr(program, '/');
    std::printf("Usage: %s%s\n\nMeasures:\n", slash ? slash + 1 : program,
                about.benchmarkFlags ? " [benchmark flags]" : "");
    detail::PrintWrapped(about.measures, 2);
    std::printf("\nPeers:\n");
    detail::PrintWrapped(*about.peers ? about.peers : "none", 2);
    std::printf("\nEnvironment:\n");
    if (about.knobs.empty())
        std::printf("  none read\n");
    for (const Knob& k : about.knobs) {
        std::printf("  %s\n", k.name);
        detail::PrintWrapped(k.does, 6);
    }
    if (about.benchmarkFlags) {
        std::printf("\nGoogle Benchmark's flags:\n");
        std::fflush(stdout);
        benchmark::PrintDefaultHelp();
    } else {
        std::printf("\nIt takes no flags.\n");
    }
    std::fflush(stdout);
}

// Answers --help (or -h) and ends the program; otherwise returns. Called
// first thing in main, so no corpus is built for it.
inline void AnswerHelp(int argc, char** argv, const About& about) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintAbout(argv[0], about);
            std::exit(0);
        }
    if (!about.benchmarkFlags && argc > 1) {
        std::fprintf(stderr, "%s: unknown argument %s; it takes no flags (see --help)\n", argv[0],
                     argv[1]);
        std::exit(1);
    }
}

// The benchmark library's flags taken; a flag nobody knows ends the program
// before anything is built or timed.
inline void Initialize(int* argc, char** argv) {
    benchmark::Initialize(argc, argv);
    if (benchmark::ReportUnrecognizedArguments(*argc, argv))
        std::exit(1);
}

// The whole main of a program that only registers benchmarks.
inline int Main(int argc, char** argv, const About& about) {
    AnswerHelp(argc, argv, about);
    Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace ov::bench
