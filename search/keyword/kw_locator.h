#pragma once
// Where the engine finds its files: the application's data-file locator
// (core/services) answers with the folder of a kind (1 the stop-word list, 2
// the keyword and occurrence lists, 11 the master indexes) on disc 1, asking
// for the disc when it is not there. Tests and tools put a locator of their
// own in force.
#include <optional>
#include <string>

std::optional<std::string> kw_locate(int kind);
