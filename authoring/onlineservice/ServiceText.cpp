/*
 * Text helpers for the file writers. CrlfLines turns a finished list of lines into a file's body;
 * the others check or shape single values before they go into a line, Field by throwing and IsCode
 * by returning false.
 */
#include "authoring/onlineservice/ServiceText.h"

#include <cstdio>
#include <stdexcept>

namespace ov::authoring {

std::string CrlfLines(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines)
        s += l + "\r\n";
    return s;
}

std::string Field(const std::string& value, const char* name) {
    if (value.find_first_of("|\r\n") != std::string::npos)
        throw std::invalid_argument(std::string("a separator or line end in the ") + name + ": " +
                                    value);
    return value;
}

bool IsCode(const std::string& code, const std::string& prefix, size_t digits) {
    // The length is compared first, so a longer or shorter code fails and the loop sees only the
    // digits after the prefix.
    if (code.size() != prefix.size() + digits || code.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < code.size(); ++i)
        if (code[i] < '0' || code[i] > '9')
            return false;
    return true;
}

std::string TwoDigits(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%02d", n);
    return b;
}

} // namespace ov::authoring
