#pragma once
// The small markup of the mini-article view: words with the style bits of the
// tags before them, paragraph ends, and the few entities it knows.
#include <vector>

#include "platform/afx/afx.h"

enum : DWORD {
    kMiniBoldOn = 0x0200,
    kMiniBoldOff = 0x0400,
    kMiniItalicOn = 0x0800,
    kMiniItalicOff = 0x1000,
    kMiniRedOn = 0x2000,
    kMiniRedOff = 0x4000,
    kMiniUnderlineOn = 0x8000,
    kMiniUnderlineOff = 0x0100,
};

struct MiniArtWord {
    enum : BYTE { kGoesOn = 0, kWrap = 1, kParagraph = 2 };
    CString text;
    CRect box;
    BYTE brk = kGoesOn;
    DWORD selection = 0;
    DWORD attributes = 0;
    DWORD opened = 0; // style bits of the opening tags just before the word
    DWORD closed = 0; // and of the closing ones
};

// The words of a text; the table grows as the text needs.
std::vector<MiniArtWord> ParseMiniArtMarkup(const CString& strText);

// The markup of one text section of a graphic record: carriage returns close
// and open paragraphs in turn, bytes 129 and 130 open italics and bold, 128
// closes them, and the hits of the section (offset, length) are set in red.
struct MiniArtHit {
    int offset, length;
};
CString SectionMarkup(LPCTSTR pszText, const std::vector<MiniArtHit>& hits);
