#pragma once
// Dialog templates written in memory, for the dialogs the window manager
// draws itself (message boxes, the file dialog).
#include "platform/base/cp1252.h"
#include "platform/user/winuser.h"

#include <string>
#include <vector>

namespace pl::user {

// A template in memory: the dialog, then its items, in dialog units.
class TemplateWriter {
public:
    void Word(WORD w) { data_.push_back(w); }
    void Dword(DWORD d) {
        Word(LOWORD(d));
        Word(HIWORD(d));
    }
    void Text(const std::string& s) {
        for (unsigned char c : s)
            Word(static_cast<WORD>(pl::Cp1252ToUnicode(c)));
        Word(0);
    }
    void Align() {
        if (data_.size() & 1)
            Word(0);
    }
    // The dialog itself, with no menu, the dialog class and a font.
    void Header(DWORD style, DWORD exStyle, WORD items, short cx, short cy,
                const std::string& title, WORD points, const std::string& face) {
        Dword(style | DS_SETFONT);
        Dword(exStyle);
        Word(items);
        Word(0);
        Word(0);
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(0);
        Word(0);
        Text(title);
        Word(points);
        Text(face);
    }
    void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD cls,
              const std::string& text) {
        Align();
        Dword(style | WS_CHILD | WS_VISIBLE);
        Dword(0);
        Word(static_cast<WORD>(x));
        Word(static_cast<WORD>(y));
        Word(static_cast<WORD>(cx));
        Word(static_cast<WORD>(cy));
        Word(id);
        Word(0xFFFF);
        Word(cls);
        Text(text);
        Word(0);
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(data_.data()); }
    std::vector<WORD> data_;
};

} // namespace pl::user
