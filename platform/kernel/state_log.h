#pragma once
// Diagnostic logs in the user's state folder ($XDG_STATE_HOME/ov01k7ms, else
// ~/.local/state/ov01k7ms, made 0700), never beside the program or at a
// drive's root. A log opened afresh keeps the ones before it: the last file
// becomes name.1, that one name.2, and so on up to the number kept.
#include <string>
#include <string_view>

namespace pl {

// The folder's host path, made when missing; empty when it cannot be had.
std::string StateFolder();

class StateLog {
public:
    StateLog() = default;
    ~StateLog();
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;

    // Starts the file `name` (a plain file name) afresh, keeping `kept` earlier
    // ones. False when the folder or the file cannot be made.
    bool Open(std::string_view name, int kept = 3);
    // Writes the text as it stands; it is in the file when the call returns.
    bool Write(std::string_view text);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

} // namespace pl
