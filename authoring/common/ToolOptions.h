#pragma once
// Command-line checks the authoring tools share: whole numbers within a range,
// folders that must exist, texts without control characters. A mistake is a
// UsageError naming the option and what it takes; RunTool turns it into a
// message on stderr and exit status 2, any other failure into status 1.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ov::authoring {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments of a command line, one after the other: an option's value is
// the argument after it.
class ToolArguments {
public:
    ToolArguments(int argc, char** argv) : m_argc(argc), m_argv(argv) {}
    // Moves to the next argument; false past the last.
    bool Next() { return ++m_at < m_argc; }
    const std::string& Current() {
        m_current = m_argv[m_at];
        return m_current;
    }
    // The value of the current option; a UsageError when there is none.
    std::string Value();

private:
    int m_argc;
    char** m_argv;
    int m_at = 0;
    std::string m_current;
};

// A whole decimal number from lo to hi (a sign and digits, nothing else).
long long WholeNumber(const std::string& option, const std::string& text, long long lo,
                      long long hi);

// The absolute path of a folder that exists.
std::string ExistingFolder(const std::string& option, const std::string& path);

// The absolute path of a file to write: its folder must exist (a mistyped
// folder is refused, never made) and the path must not be a folder.
std::string FileInExistingFolder(const std::string& option, const std::string& path);

// Whether text holds a byte below 0x20 or DEL: a line end in a label or a
// settings value would start a line of its own.
bool HasControlCharacter(std::string_view text);

// Runs a tool's body: "--help" or "-h" anywhere prints usage on stdout and
// gives 0; a UsageError prints "tool: what" and a pointer to --help on stderr
// and gives 2; any other exception prints "tool: what" and gives 1.
int RunTool(const char* tool, const char* usage, int argc, char** argv,
            const std::function<int()>& body);

} // namespace ov::authoring
