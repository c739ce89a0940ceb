/*
 * Holds the notepad's text in an edit control and does its searching, replacing and printing. Each
 * operation takes a fresh copy through GetText, works on byte offsets in it, and puts results back
 * through the control's selection. FindText leaves its match selected, which is what ReplaceSel
 * relies on at the next call. Print only reads the text, wrapping it into lines before it starts
 * the print job.
 */
#include "companions/notepad/PadView.h"

#include "companions/notepad/PadCommands.h"
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/muldiv.h"
#include "platform/print/winspool.h"

#include <algorithm>
#include <vector>

namespace {

// Case-blind comparison in the system's code page.
bool SameChar(char a, char b, BOOL bMatchCase) {
    if (bMatchCase)
        return a == b;
    const char* pa = &a;
    const char* pb = &b;
    return CString(pa, 1).CompareNoCase(CString(pb, 1)) == 0;
}

// Returns the match's offset, or npos. Forward, from is the first offset tried; backward, it is
// the last start allowed. The size check also keeps the unsigned subtraction below from wrapping.
size_t Find(const std::string& text, const CString& what, size_t from, BOOL bMatchCase,
            BOOL bNext) {
    const std::string w = static_cast<LPCTSTR>(what);
    if (w.empty() || w.size() > text.size())
        return std::string::npos;
    auto at = [&](size_t i) {
        for (size_t k = 0; k < w.size(); ++k)
            if (!SameChar(text[i + k], w[k], bMatchCase))
                return false;
        return true;
    };
    if (bNext) {
        for (size_t i = from; i + w.size() <= text.size(); ++i)
            if (at(i))
                return i;
    } else {
        // Testing before decrementing lets the unsigned index reach 0 and stop. With 10 characters
        // of text, a 3-character word and from 9, the tries run from 7 down to 0.
        for (size_t i = std::min(from, text.size() - w.size()) + 1; i-- > 0;)
            if (at(i))
                return i;
    }
    return std::string::npos;
}

} // namespace

BOOL CPadView::Create(CWnd* pParent) {
    // Without horizontal scrolling the control wraps long lines, and ES_NOHIDESEL keeps a found
    // match visible while another window has the focus.
    const DWORD style =
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
    if (!CEdit::Create(style, CRect(0, 0, 0, 0), pParent, IDW_PAD_VIEW))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE);
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), TRUE);
    return TRUE;
}

std::string CPadView::GetText() const {
    const int n = GetWindowTextLength();
    // One extra byte takes the terminating NUL; the resize below drops it.
    std::string text(static_cast<size_t>(n) + 1, '\0');
    const int got = ::GetWindowText(GetSafeHwnd(), text.data(), n + 1);
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

void CPadView::SetText(const std::string& text) {
    ::SetWindowText(GetSafeHwnd(), text.c_str());
    // Undo must not bring back text from before the replacement.
    EmptyUndoBuffer();
}

BOOL CPadView::FindText(const CString& what, BOOL bMatchCase, BOOL bNext) {
    const std::string text = GetText();
    int lo = 0, hi = 0;
    GetSel(lo, hi);
    // With 5 to 8 selected, a forward search starts at 8 and a backward one at 4, so neither finds
    // the selected match again. The search does not wrap around.
    const size_t from =
        bNext ? static_cast<size_t>(hi) : (lo > 0 ? static_cast<size_t>(lo - 1) : 0);
    if (!bNext && lo == 0)
        return FALSE;
    const size_t at = Find(text, what, from, bMatchCase, bNext);
    if (at == std::string::npos)
        return FALSE;
    SetSel(static_cast<int>(at), static_cast<int>(at + what.GetLength()));
    return TRUE;
}

BOOL CPadView::ReplaceSel(const CString& what, const CString& with, BOOL bMatchCase) {
    int lo = 0, hi = 0;
    GetSel(lo, hi);
    const std::string text = GetText();
    const std::string selected = text.substr(static_cast<size_t>(lo), static_cast<size_t>(hi - lo));
    // A match at 0 with equal lengths means the whole selection is the searched text. Otherwise
    // nothing is replaced, and the call only finds the next match.
    if (!selected.empty() && Find(selected, what, 0, bMatchCase, TRUE) == 0 &&
        selected.size() == static_cast<size_t>(what.GetLength()))
        CEdit::ReplaceSel(with, TRUE);
    // The caret now stands after the inserted text, so replacing "a" with "aa" does not find its
    // own result.
    return FindText(what, bMatchCase, TRUE);
}

int CPadView::ReplaceAll(const CString& what, const CString& with, BOOL bMatchCase) {
    std::string text = GetText();
    int count = 0;
    std::string out;
    size_t from = 0;
    for (size_t at; (at = Find(text, what, from, bMatchCase, TRUE)) != std::string::npos;) {
        out.append(text, from, at - from);
        out += LPCTSTR(with);
        // The search goes on behind the match in the old text, so replacements are not searched
        // again: "aa" in "aaaa" counts 2.
        from = at + static_cast<size_t>(what.GetLength());
        ++count;
    }
    if (count == 0)
        return 0;
    out.append(text, from, std::string::npos);
    // Replacing the whole text in one edit makes it a single undo step. With no match this is not
    // reached, and the text and its modified state stay as they were.
    SetSel(0, -1);
    CEdit::ReplaceSel(out.c_str(), TRUE);
    return count;
}

BOOL CPadView::Print(HDC dc, LPCTSTR lpszDocName) {
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    const int margin = dpi / 2;
    // A negative height asks for character height: 10 points at 600 dpi gives -83. The font is
    // selected before measuring, as wrapping and line height depend on it.
    HFONT font = CreateFont(-MulDiv(10, dpi, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0,
                            0, FIXED_PITCH, "Courier New");
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    const int lineHeight = std::max<int>(1, tm.tmHeight + tm.tmExternalLeading);
    const int room = std::max(1, width - 2 * margin);
    // The text's lines, each wrapped to the page's width at a blank.
    std::vector<std::string> lines;
    const std::string text = GetText();
    size_t start = 0;
    // The test includes the end of the text, so empty text still gives one blank line, and hence
    // one page.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        do {
            int fit = 0;
            SIZE sz{};
            GetTextExtentExPoint(dc, para.c_str(), static_cast<int>(para.size()), room, &fit,
                                 nullptr, &sz);
            size_t cut = para.size();
            if (static_cast<size_t>(fit) < para.size()) {
                // The blank may be the first character that does not fit: "hello world" with 5
                // fitting is cut after the blank, into "hello " and "world". With no usable blank
                // the cut falls at the fit, but takes at least one character so that the loop
                // ends.
                const size_t blank = para.rfind(' ', static_cast<size_t>(fit));
                cut =
                    blank != std::string::npos && blank > 0 ? blank + 1 : std::max<size_t>(1, fit);
            }
            lines.push_back(para.substr(0, cut));
            para.erase(0, cut);
        } while (!para.empty());
        start = end + 1;
    }
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = lpszDocName;
    BOOL ok = StartDoc(dc, &info) > 0;
    // A height of 6600 with margins of 300 and lines of 94 gives 63 lines a page.
    const int perPage = std::max(1, (height - 2 * margin) / lineHeight);
    for (size_t i = 0; ok && i < lines.size(); i += static_cast<size_t>(perPage)) {
        ok = StartPage(dc) > 0;
        for (size_t k = i; ok && k < std::min(lines.size(), i + static_cast<size_t>(perPage)); ++k)
            TextOut(dc, margin, margin + static_cast<int>(k - i) * lineHeight, lines[k].c_str(),
                    static_cast<int>(lines[k].size()));
        ok = ok && EndPage(dc) > 0;
    }
    if (ok)
        ok = EndDoc(dc) > 0;
    else
        AbortDoc(dc);
    // The font must leave the device context before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(font);
    return ok;
}
