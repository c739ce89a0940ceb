#pragma once
// What the article data needs of its neighbours: the data-file locator and the
// message box. The application sets these at start-up; tests set their own.
#include <functional>
#include <string>

#include "platform/base/types.h"

namespace ov::articles {

struct ArticleServices {
    // The folder of data-file kind 11 on disc 1 (a Windows path ending in a
    // backslash), prompting for the disc; false when the reader refused.
    std::function<bool(std::string& folder)> locateStoreFolder;
    // A message box with no owner: text, caption, style. Unset: written to stderr.
    std::function<void(const char* text, const char* caption, UINT style)> messageBox;
    // Why a record was refused, for the log. Unset: written to stderr.
    std::function<void(const std::string& line)> log;
};

// Writes a line to the log hook or to stderr.
void LogArticleProblem(const std::string& line);

ArticleServices& Services();

} // namespace ov::articles
