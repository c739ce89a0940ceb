#pragma once
// Where the engine finds its files: the application's data-file locator
// answers with the folder of a kind (1 the stop-word list, 2 the keyword and
// occurrence lists, 11 the master indexes). Until the application sets it,
// and in tests and tools, a function of the caller's choosing answers.
#include <functional>
#include <optional>
#include <string>

using KwLocator = std::function<std::optional<std::string>(int kind)>;

void kw_set_locator(KwLocator locator);
std::optional<std::string> kw_locate(int kind);

// A locator that answers every kind with one folder.
KwLocator kw_folder_locator(const std::string& folder);
