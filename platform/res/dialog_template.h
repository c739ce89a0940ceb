#pragma once
// Dialog templates (the plain DLGTEMPLATE format) parsed for the dialog
// manager: the dialog's frame and font, and each control in template order.
#include "platform/base/windef.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pl::res {

// A name or number field of a template: 0xFFFF followed by a number, or text.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::string text; // Windows-1252
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    WORD id = 0;
    TemplateName windowClass; // ordinals 0x80 button ... 0x85 combo box
    TemplateName title;
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    TemplateName menu;
    TemplateName windowClass;
    std::string title;
    WORD pointSize = 0; // with DS_SETFONT
    std::string face;
    std::vector<DialogItemTemplate> items;
};

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> data);
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE h, LPCSTR name);

} // namespace pl::res
