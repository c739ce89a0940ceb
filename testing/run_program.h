#pragma once
// Runs one of the tools as a separate program, for tests of its command line
// and of what it leaves when it is killed part way.
#include <string>
#include <sys/types.h>
#include <vector>

namespace ov::testing {

struct ProgramRun {
    int code = -1;        // the exit status; -1 when it did not exit by itself
    std::string out, err; // what it wrote to stdout and stderr
};

// Starts program with args, its stdout and stderr going to the two files;
// the process id (or -1). With fullDiskAfter >= 0 no file it writes may grow
// past that many bytes (a write past it fails, as on a full disk).
pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& outFile, const std::string& errFile,
                   long long fullDiskAfter = -1);

// Waits at most ms of real time for the child pid to end: its wait status
// (reaped), or -1 when it still runs then (it is left running for the caller
// to read its output and kill it).
int WaitForExit(pid_t pid, int ms);

// Runs program to its end; its output passes through files in `scratch` (a
// folder the test owns).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& scratch, long long fullDiskAfter = -1);

} // namespace ov::testing
