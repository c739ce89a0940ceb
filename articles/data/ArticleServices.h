#pragma once
// Where the article data's log of refused records goes. The data-file locator
// and the message box are the program's own services (core/services).
#include <functional>
#include <string>

#include "platform/base/types.h"

namespace ov::articles {

struct ArticleServices {
    // Why a record was refused, for the log. Unset: written to stderr.
    std::function<void(const std::string& line)> log;
};

// Writes a line to the log hook or to stderr.
void LogArticleProblem(const std::string& line);

ArticleServices& Services();

} // namespace ov::articles
