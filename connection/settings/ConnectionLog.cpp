// The connection log: one time-stamped line per event, when the settings ask
// for logging. It lives in the user's state folder; each opening starts a new
// file and keeps the earlier ones.
#include "connection/settings/netvcmn.h"

#include "platform/afx/afx_time.h"
#include "platform/kernel/state_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kKeptLogs = 3;
constexpr size_t kMessageBuffer = 512; // a message holds at most 511 characters

struct ConnectionLog {
    bool enabled = false;
    bool open = false;
    std::string name;
    pl::StateLog file;

    ~ConnectionLog() { file.Close(); }
};

ConnectionLog& Log() {
    static ConnectionLog log;
    return log;
}

void WriteLine(ConnectionLog& log, const char* message);

void OpenFile(ConnectionLog& log) {
    if (log.name.empty())
        log.name = "logger.log";
    // A file that cannot be opened is not reported; lines then go nowhere.
    log.file.Open(log.name, kKeptLogs);
    log.open = true;
    WriteLine(log, "Open log file.");
    WriteLine(log, dlrGetOS() != 0 ? "Operating Environment: WIN32"
                                   : "Operating environment: Windows 3.1");
}

void WriteLine(ConnectionLog& log, const char* message) {
    if (!log.open)
        OpenFile(log);
    const CString stamp = CTime::GetCurrentTime().Format("%Y %m %d - %H:%M:%S --- ");
    std::string line = stamp.str();
    line += message;
    line += '\n';
    log.file.Write(line);
}

} // namespace

extern "C" {

void logInitializeLogging() {
    if (std::atoi(dlrGetLoggingType()) == 0)
        return;
    ConnectionLog& log = Log();
    log.enabled = true;
    if (log.open) {
        log.file.Close();
        log.open = false;
    }
    log.name = "netvora.log";
}

void logNetvora(LPCSTR format, ...) {
    ConnectionLog& log = Log();
    if (!log.enabled || !format)
        return;
    // Bounded: a longer message is cut, never written past the buffer.
    char message[kMessageBuffer];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (n < 0)
        message[0] = 0;
    WriteLine(log, message);
}

void logTerminateLogging() {
    ConnectionLog& log = Log();
    if (log.enabled && log.open) {
        log.file.Close();
        log.open = false;
    }
}

} // extern "C"
