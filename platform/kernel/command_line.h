#pragma once
// Command lines split as Windows programs split them.
#include <string>
#include <string_view>
#include <vector>

namespace pl {

// The program name (the first word, or what stands between the first pair of
// quotes, taken as it is) and the arguments after it under the C runtime's
// rules: blanks separate words, quotes group them, 2n backslashes before a
// quote give n backslashes and a grouping quote, 2n+1 give n and a literal
// quote, other backslashes are literal, and "" inside quotes is one quote.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace pl
