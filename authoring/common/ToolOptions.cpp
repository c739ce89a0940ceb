/*
 * Turns command-line text into checked values and failures into exit statuses. The number and path
 * checks throw UsageError on bad input, so a tool can use what they return without testing it
 * again. They belong inside the body handed to RunTool, which is where the exceptions are caught.
 */
#include "authoring/common/ToolOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace ov::authoring {

// Steps m_at onto the value, so the following Next() goes on to the argument behind it.
std::string ToolArguments::Value() {
    const std::string option = m_argv[m_at];
    if (m_at + 1 >= m_argc)
        throw UsageError(option + " needs a value");
    return m_argv[++m_at];
}

long long WholeNumber(const std::string& option, const std::string& text, long long lo,
                      long long hi) {
    errno = 0;
    char* end = nullptr;
    // strtoll would skip leading blanks, so the first characters are checked beforehand. When they
    // fail, end stays null and !digits must be tested before *end.
    const bool digits = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                          ((text[0] == '-' || text[0] == '+') && text.size() > 1 &&
                                           std::isdigit(static_cast<unsigned char>(text[1]))));
    const long long v = digits ? std::strtoll(text.c_str(), &end, 10) : 0;
    if (!digits || *end != '\0' || errno == ERANGE || v < lo || v > hi)
        throw UsageError(option + " takes a whole number from " + std::to_string(lo) + " to " +
                         std::to_string(hi) + ", not \"" + text + "\"");
    return v;
}

std::string ExistingFolder(const std::string& option, const std::string& path) {
    // With an error code, a path that can't be queried counts as missing instead of throwing.
    std::error_code ec;
    if (path.empty() || !fs::is_directory(path, ec))
        throw UsageError(option + ": there is no folder " + (path.empty() ? "\"\"" : path));
    return fs::absolute(path, ec).lexically_normal().string();
}

std::string FileInExistingFolder(const std::string& option, const std::string& path) {
    std::error_code ec;
    if (path.empty())
        throw UsageError(option + " needs a file name");
    // Made absolute first, so a bare "out.db" gets the current folder as its parent.
    const fs::path full = fs::absolute(path, ec).lexically_normal();
    if (fs::is_directory(full, ec))
        throw UsageError(option + ": " + path + " is a folder, not a file");
    const fs::path folder = full.parent_path();
    if (!fs::is_directory(folder, ec))
        throw UsageError(option + ": there is no folder " + folder.string() + " to write " +
                         full.filename().string() + " into");
    return full.string();
}

bool HasControlCharacter(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

int RunTool(const char* tool, const char* usage, int argc, char** argv,
            const std::function<int()>& body) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    }
    // UsageError is also a std::exception, so its handler has to stand first to give status 2.
    try {
        return body();
    } catch (const UsageError& e) {
        std::fprintf(stderr, "%s: %s\n(%s --help tells how to call it)\n", tool, e.what(), tool);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", tool, e.what());
        return 1;
    }
}

} // namespace ov::authoring
