/*
 * Keeps the last markup it was given and paints it as plain text. SetText stores the markup, logs
 * it and invalidates the window; the next WM_PAINT passes it through Plain and draws the result.
 * Counts and texts go to a Log owned by the test, which can therefore still read them once the
 * view is gone.
 */
#pragma once
// The media subsystem's mini-article view as the toolkit's tests see it: a
// child window that notes what it was given and draws the text plainly (tags
// dropped, "<P></P>" and "<BR>" as line breaks, word-wrapped), so a picture
// of the window that holds it shows its words.
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"

#include <string>
#include <vector>

namespace ov::testing {

class FakeMiniArticleView : public CWnd, public IMiniArticleView {
public:
    // Held by reference and written to by the view's destructor, so it must outlive every view
    // made with it.
    struct Log {
        std::vector<std::string> texts; // every text set, in order
        std::vector<BOOL> passive;
        int made = 0, deleted = 0;
        BOOL failCreate = FALSE;
    };
    FakeMiniArticleView(Log& log, BOOL bPassive) : m_log(log) {
        ++m_log.made;
        m_log.passive.push_back(bPassive);
    }
    ~FakeMiniArticleView() override {
        ++m_log.deleted;
        // Done here, while the object is still of this class, so that messages sent during
        // destruction reach its own WindowProc.
        DestroyWindow();
    }
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) override {
        if (m_log.failCreate)
            return FALSE;
        m_dwStyle = dwStyle;
        return CreateEx(0, AfxRegisterWndClass(0), "", dwStyle, rect, pParent, nID);
    }
    void SetBackgroundColor(COLORREF cr) override { m_crBack = cr; }
    int SetText(const CString& strText) override {
        m_strText = strText;
        m_log.texts.emplace_back(strText);
        // Text may be set before Create; there is then no window to repaint, and the first paint
        // picks the text up.
        if (m_hWnd)
            Invalidate();
        return 0;
    }
    CWnd* GetWindow() override { return this; }
    CString GetSelectionText() const override { return selection; }
    CString GetPickedText() const override { return picked; }
    CString selection, picked;
    const CString& GetText() const { return m_strText; }
    COLORREF GetBackgroundColor() const { return m_crBack; }
    DWORD GetCreateStyle() const { return m_dwStyle; }

    // The text as the view shows it.
    static std::string Plain(const CString& markup) {
        std::string out;
        const std::string s(markup);
        // "<P>One</P>Two<BR>" becomes "One", a line break, "Two" and another line break.
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] != '<') {
                out += s[i];
                continue;
            }
            const size_t end = s.find('>', i);
            // A "<" that is never closed drops the rest of the text.
            if (end == std::string::npos)
                break;
            std::string tag = s.substr(i + 1, end - i - 1);
            for (char& c : tag)
                c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
            // The whole tag must match, so a tag with attributes, or "BR/", vanishes without a
            // break.
            if (tag == "/P" || tag == "BR" || tag == "/H2")
                out += "\n";
            // Leaves i on the ">", which the loop's increment then steps over.
            i = end;
        }
        return out;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Claims the erase as done, since WM_PAINT fills the whole client area itself.
        if (message == WM_ERASEBKGND)
            return TRUE;
        if (message != WM_PAINT)
            return CWnd::WindowProc(message, wParam, lParam);
        CPaintDC dc(this);
        CAppPaletteSelector sel(&dc, FALSE);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, m_crBack);
        CFont font;
        font.CreatePointFont(90, "Arial", &dc);
        CFont* old = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        // Shrunk only after the fill, so the background reaches the edges while the text keeps a
        // margin.
        r.DeflateRect(6, 4);
        const std::string text = Plain(m_strText);
        dc.DrawText(text.c_str(), static_cast<int>(text.size()), &r, DT_WORDBREAK | DT_LEFT);
        // The font must leave the device context before its destructor deletes it.
        dc.SelectObject(old);
        return 0;
    }

private:
    Log& m_log;
    CString m_strText;
    COLORREF m_crBack = RGB(255, 255, 231);
    DWORD m_dwStyle = 0;
};

} // namespace ov::testing
