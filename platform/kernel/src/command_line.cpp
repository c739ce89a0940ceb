/*
 * Splits a command line in one pass with a single index: the program name first, under its own
 * simpler rule, then each argument through a loop that tracks whether it is inside quotes. A blank
 * line gives an empty list, without even a program name.
 */
#include "platform/kernel/command_line.h"

namespace pl {

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::vector<std::string> SplitCommandLine(std::string_view s) {
    std::vector<std::string> args;
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    if (i >= s.size())
        return args;

    // The program name knows no escapes.
    std::string program;
    if (s[i] == '"') {
        size_t close = s.find('"', i + 1);
        // Without a closing quote the name takes the whole rest of the line.
        program = std::string(s.substr(
            i + 1, close == std::string_view::npos ? std::string_view::npos : close - i - 1));
        i = close == std::string_view::npos ? s.size() : close + 1;
    } else {
        while (i < s.size() && !IsBlank(s[i]))
            program += s[i++];
    }
    args.push_back(std::move(program));

    for (;;) {
        while (i < s.size() && IsBlank(s[i]))
            ++i;
        if (i >= s.size())
            break;
        std::string arg;
        bool quoted = false;
        // Blanks end the word only outside quotes. A bare pair of quotes still yields an empty
        // argument.
        while (i < s.size() && (quoted || !IsBlank(s[i]))) {
            if (s[i] == '\\') {
                size_t n = 0;
                while (i < s.size() && s[i] == '\\') {
                    ++n;
                    ++i;
                }
                if (i < s.size() && s[i] == '"') {
                    // Three backslashes and a quote give one backslash and a literal quote. With
                    // two, the quote is not consumed here, so the next round treats it as a
                    // grouping quote.
                    arg.append(n / 2, '\\');
                    if (n % 2) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
                continue;
            }
            if (s[i] == '"') {
                // The doubled quote leaves the quoted state on, so the argument goes on past it.
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                    continue;
                }
                quoted = !quoted;
                ++i;
                continue;
            }
            arg += s[i++];
        }
        args.push_back(std::move(arg));
    }
    return args;
}

} // namespace pl
