#pragma once
// Menu templates (the plain format) parsed into a tree; the menu objects
// themselves are made from it by the window layer.
#include "platform/base/windef.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pl::res {

struct MenuTemplateItem {
    WORD flags = 0;   // as stored (0x10 pop-up, 0x01 grayed, ...), without the end mark 0x80
    WORD id = 0;      // 0 for pop-ups
    std::string text; // Windows-1252; empty with id 0 is a separator
    std::vector<MenuTemplateItem> items;
};

// Null when the template is malformed or truncated.
std::optional<std::vector<MenuTemplateItem>> ParseMenuTemplate(std::span<const BYTE> data);
std::optional<std::vector<MenuTemplateItem>> LoadMenuTemplate(HINSTANCE h, LPCSTR name);

} // namespace pl::res
