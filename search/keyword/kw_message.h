#pragma once
// Where the full-text search shows its messages: the program's message box
// (core/services), plain, with an OK button and no icon; stderr until the
// application has put its message box in force.
#include <string>

// The search error box.
void kw_show_error(const std::string& text);
// A plain message box.
void kw_show_box(const std::string& text);
