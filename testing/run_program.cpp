#include "testing/run_program.h"

#include "testing/temp_dir.h"

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ov::testing {

pid_t StartProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& outFile, const std::string& errFile,
                   long long fullDiskAfter) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        if (fullDiskAfter >= 0) {
            ::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
            const rlimit limit{static_cast<rlim_t>(fullDiskAfter),
                               static_cast<rlim_t>(fullDiskAfter)};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return pid;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                      const std::string& scratch, long long fullDiskAfter) {
    const std::string out = scratch + "/program.stdout", err = scratch + "/program.stderr";
    ProgramRun run;
    const pid_t pid = StartProgram(program, args, out, err, fullDiskAfter);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.code = WEXITSTATUS(status);
    run.out = ReadHostFile(out);
    run.err = ReadHostFile(err);
    ::unlink(out.c_str());
    ::unlink(err.c_str());
    return run;
}

} // namespace ov::testing
