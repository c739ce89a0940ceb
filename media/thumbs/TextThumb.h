#pragma once
// A text thumbnail: a small framed card with the item's title in upper-case
// bold and its first line after it, word-wrapped and, where a word does not
// fit, hyphenated. The card sizes itself to its text when it is created. It
// is also the base of the audio thumbnail and the mini-article view, which
// share its four fonts.
#include "ui/thumbs/Thumbnail.h"

class CTextThumb : public CThumbnail {
    DECLARE_DYNAMIC(CTextThumb)
public:
    // The default text of a card that was given none.
    static constexpr const char* kNoText =
        "No first line text was passed - blank line in first line DB or bad CReference?";

    CTextThumb();
    // The factory's form: the item, its text (first line or description) and
    // the title of an item that is not here yet.
    CTextThumb(CReference* pRef, CString* pText, CString* pTitle);
    ~CTextThumb() override;

    int GetWidth() override { return m_rcWindow.Width(); }
    int GetHeight() override { return m_rcWindow.Height(); }

    virtual void SetSize(int cy, int cx);
    virtual void LayoutText();
    virtual void PrepareText();
    virtual BOOL CreateFonts();
    // Takes the next word off the front of strText.
    virtual CString GetNextWord(CString& strText);
    virtual void DrawText(CString strText, CDC* pDC);

    // The part of the word that goes on the line; the rest goes back in front
    // of strRest.
    CString Hyphenate(CString strWord, CString& strRest, int nAvail, CDC* pDC);

    const CString& GetDisplayText() const { return m_strDisplay; }
    const CRect& GetWindowRect0() const { return m_rcWindow; }
    BOOL WasHyphenated() const { return m_bHyphenated; }

    static CFont* NormalFont() { return s_pFonts[0]; }
    static CFont* BoldFont() { return s_pFonts[1]; }
    static CFont* ItalicFont() { return s_pFonts[2]; }
    static CFont* UnderlineFont() { return s_pFonts[3]; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    BOOL m_bHyphenated = FALSE;
    int m_nLeadWord = 0;
    int m_nHeadingLength = 0;
    int m_nWidest = 0;
    CRect m_rcFrame, m_rcText, m_rcWindow;
    CString m_strDisplay;
    CString m_strHeading;
    CString m_strTitle;

    static CFont* s_pFonts[4];
    static int s_nCount;
};
