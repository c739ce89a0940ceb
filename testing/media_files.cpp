/*
 * Makes sound and movie files on the host. WriteToneWave computes its samples itself; MakeMovie
 * turns the shape into an ffmpeg command line, runs it in a child process and waits for it to end.
 */
#include "testing/media_files.h"

#include "platform/mm/wave_format.h"
#include "testing/temp_dir.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ov::testing {

void WriteToneWave(const std::string& hostPath, uint32_t ms, uint32_t rate) {
    const pl::mm::PcmFormat f{rate, 1, 16};
    // Multiplied first, in size_t, so part seconds count: 250 ms at 22050 Hz gives 5512 samples.
    const size_t n = static_cast<size_t>(rate) * ms / 1000;
    std::vector<uint8_t> samples(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
        // Low byte first, as wave files store samples.
        samples[2 * i] = static_cast<uint8_t>(v & 0xFF);
        samples[2 * i + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    }
    const auto file = pl::mm::MakeWaveFile(f, samples);
    WriteHostFile(hostPath, std::string(file.begin(), file.end()));
}

bool MakeMovie(const std::string& hostPath, const MovieShape& shape) {
    char duration[32];
    std::snprintf(duration, sizeof duration, "%.3f", shape.seconds);
    std::vector<std::string> args = {"ffmpeg", "-loglevel", "error", "-y"};
    if (shape.video) {
        char src[128];
        std::snprintf(src, sizeof src, "testsrc=size=%dx%d:rate=%d:duration=%s", shape.width,
                      shape.height, shape.fps, duration);
        args.insert(args.end(), {"-f", "lavfi", "-i", src});
    }
    if (shape.audio)
        args.insert(args.end(),
                    {"-f", "lavfi", "-i",
                     std::string("sine=frequency=440:sample_rate=22050:duration=") + duration});
    // ffmpeg applies options to the next file named, so the inputs all come before these, which
    // belong to the output.
    if (shape.video)
        args.insert(args.end(), {"-c:v", "mjpeg", "-q:v", "5"});
    if (shape.video && shape.halvedColour)
        args.insert(args.end(), {"-pix_fmt", "yuvj420p"});
    if (shape.audio)
        args.insert(args.end(), {"-c:a", "pcm_s16le"});
    // The index first, as on the disc, so a file cut short still opens.
    args.insert(args.end(), {"-movflags", "+faststart", "-f", "mov", hostPath});
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(hostPath).parent_path(), ec);
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        // execvp finds the end of the arguments by this null.
        argv.push_back(nullptr);
        execvp("ffmpeg", argv.data());
        std::perror("ffmpeg");
        // Reached only when execvp fails. A plain exit would run the parent's static destructors
        // in the child, and PrivateHome's removes the folder the tests still use.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && HostFileExists(hostPath);
}

} // namespace ov::testing
