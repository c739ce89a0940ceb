/*
 * Shows a small framed card with a bold, upper-case heading followed by body text in the normal
 * font. The text is prepared once as a single string in which "</B>" marks the end of the heading.
 * When the window is created, a measuring pass breaks that string into lines and sizes the window;
 * each paint then breaks it again and draws it. Both passes take words off the front of a string
 * and share the hyphenation routine, which pushes the unused tail back onto that string. The four
 * fonts are shared by all live cards and counted without a lock.
 */
#include "media/thumbs/TextThumb.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "core/data/Reference.h"
#include "core/mainwin/PaletteSelector.h"
#include "media/thumbs/WordSplit.h"

namespace {

// Both the measuring and the drawing pass start from these, so their first lines coincide.
constexpr int kLeft = 8, kTop = 6;

// Searched in this order; the first found anywhere in the word wins.
const char* const kSuffixes[] = {"OGRAPH", "ograph", "OLOGY",  "ology", "IAN",  "ian",  "ism",
                                 "ISM",    "GRAPHY", "graphy", "TION",  "tion", "SION", "sion",
                                 "ALD",    "ald",    "TANT",   "tant",  "STER", "ster", "TING",
                                 "ting",   "SING",   "sing",   "IUM",   "ium"};

int LineHeight(CDC* pDC) {
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

} // namespace

IMPLEMENT_DYNAMIC(CTextThumb, CThumbnail)

BEGIN_MESSAGE_MAP(CTextThumb, CThumbnail)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CFont* CTextThumb::s_pFonts[4] = {};
// Live cards; the shared fonts exist while this is above zero.
int CTextThumb::s_nCount = 0;

CTextThumb::CTextThumb() {
    if (++s_nCount == 1)
        CreateFonts();
}

// Delegating first means the card is counted, and the fonts exist, before anything else runs. Each
// pointer may be null, and the title only matters when the reference is not available.
CTextThumb::CTextThumb(CReference* pRef, CString* pText, CString* pTitle) : CTextThumb() {
    if (pRef)
        m_pReference = pRef->Clone();
    if (pText)
        m_strStatusText = *pText;
    if (pTitle)
        m_strTitle = *pTitle;
    PrepareText();
}

CTextThumb::~CTextThumb() {
    // The window goes before the fonts, so this card cannot paint with deleted ones.
    DestroyWindow();
    if (--s_nCount == 0)
        for (CFont*& f : s_pFonts) {
            delete f;
            f = nullptr;
        }
}

BOOL CTextThumb::CreateFonts() {
    const int weights[4] = {FW_NORMAL, FW_BOLD, FW_NORMAL, FW_NORMAL};
    // Index 0 is normal, 1 bold, 2 italic and 3 underlined. A repeated call replaces the fonts, so
    // CFont pointers taken earlier become invalid.
    for (int i = 0; i < 4; ++i) {
        delete s_pFonts[i];
        s_pFonts[i] = new CFont;
        s_pFonts[i]->CreateFont(14, 0, 0, 0, weights[i], i == 2, i == 3, 0, ANSI_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                DEFAULT_PITCH | FF_SWISS, "Arial");
    }
    return TRUE;
}

// Takes the height first, then the width. The rectangles are updated even without a window:
// SetSize(105, 140) gives a frame of 3,3 to 137,102 and a text area of 10,10 to 130,95.
void CTextThumb::SetSize(int cy, int cx) {
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
    m_rcWindow.SetRect(0, 0, cx, cy);
    m_rcFrame = m_rcWindow;
    m_rcFrame.DeflateRect(3, 3);
    m_rcText = m_rcWindow;
    m_rcText.DeflateRect(10, 10);
}

void CTextThumb::PrepareText() {
    m_nLeadWord = 0;
    m_strHeading.Empty();
    if (m_pReference)
        m_strHeading = m_pReference->IsAvailable() ? m_pReference->GetTitle() : m_strTitle;
    m_strHeading.TrimLeft();
    m_strHeading.TrimRight();
    m_nHeadingLength = m_strHeading.GetLength();
    if (!m_strHeading.IsEmpty()) {
        // A heading that already opens the body is not shown twice: "Mars" with "Mars is red"
        // becomes "Mars </B> is red".
        if (m_strStatusText.Left(m_nHeadingLength) == m_strHeading)
            m_strDisplay = m_strHeading + " </B>" + m_strStatusText.Mid(m_nHeadingLength);
        else
            m_strDisplay = m_strHeading + " </B>" + " " + m_strStatusText;
    }
    if (m_nLeadWord < 1)
        m_nLeadWord = 1;
}

CString CTextThumb::GetNextWord(CString& strText) {
    int pos = 0;
    CString word = NextMarkupWord(strText, pos);
    strText = strText.Mid(pos);
    return word;
}

// Splits a word to fit nAvail pixels, returns the part to place now and puts the rest, plus a
// space, at the front of strRest. Words containing a digit come back whole. Natural break points
// are tried before arbitrary ones. The result can still be too wide, so callers measure it again.
CString CTextThumb::Hyphenate(CString strWord, CString& strRest, int nAvail, CDC* pDC) {
    if (strWord.IsEmpty())
        return CString();
    strWord.TrimRight();
    const int L = strWord.GetLength();
    auto width = [&](int k) {
        // Short words make L - 4 or L - 5 negative; the clamp keeps the count within the string.
        k = std::clamp(k, 0, strWord.GetLength());
        return k ? pDC->GetTextExtent(strWord, k).cx : 0;
    };
    auto putBack = [&](int n) { strRest = strWord.Right(n) + " " + strRest; };
    for (int i = 0; i < L; ++i)
        if (std::isdigit(static_cast<unsigned char>(strWord[i])))
            return strWord;
    m_bHyphenated = TRUE;
    int last = width(L);
    int p = strWord.Find(", ");
    if (p <= 0)
        p = strWord.Find(" ,");
    if (p > 0) {
        putBack(L - p);
        strWord = strWord.Left(p);
    } else {
        const int comma = strWord.Find(',');
        if (comma > 0 && comma != strWord.GetLength() - 1)
            return strWord;
    }
    p = strWord.Find(". ");
    if (p > 0) {
        putBack(L - p);
        strWord = strWord.Left(p);
    }
    p = strWord.Find('\\');
    if (p > 0 && (last = width(L - p)) < nAvail) {
        putBack(L - p);
        return strWord.Left(p);
    }
    // Breaks after the last hyphen, which stays on this line: "well-known" gives "well-" and puts
    // back "known".
    p = strWord.ReverseFind('-');
    if (p > 0 && (last = width(p)) < nAvail) {
        putBack(L - p - 1);
        return strWord.Left(p + 1);
    }
    p = strWord.Find('/');
    if (p > 0 && (last = width(L - p)) < nAvail) {
        putBack(L - p);
        return strWord.Left(p) + "-";
    }
    p = -1;
    for (const char* suffix : kSuffixes) {
        const int at = strWord.Find(suffix);
        if (at < 0)
            continue;
        p = at;
        const int n = static_cast<int>(std::char_traits<char>::length(suffix));
        // For a suffix that ends the word, only the stem has to fit: "biology" needs room for
        // "bi", then gives "bi-" and puts back "ology".
        if (at + n == strWord.GetLength())
            last = width(L - n);
        break;
    }
    if (p > 0 && nAvail >= last) {
        putBack(L - p);
        return strWord.Left(p) + "-";
    }
    if (nAvail >= width(L - 4)) {
        putBack(4);
        return strWord.Left(L - 4) + "-";
    }
    // Finds the longest prefix that fits, then gives up one more letter to the hyphen. With 12
    // letters and k stopping at 6, five letters and a hyphen stay and seven letters go back.
    int k = L - 5;
    while (k > 0 && width(k) > nAvail)
        --k;
    putBack(L - k + 1);
    return strWord.Left(k - 1) + "-";
}

// Places the words without drawing them, to find m_nWidest and the window size. It needs an
// existing window for its device context and a text area already set by SetSize.
void CTextThumb::LayoutText() {
    CString text = m_strDisplay.IsEmpty() ? CString(kNoText) : m_strDisplay;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(BoldFont());
    const int lh = LineHeight(&dc);
    const int W = m_rcText.right;
    const double A = 0.97 * W;
    int x = kLeft, y = kTop;
    BOOL bold = TRUE, stop = FALSE;
    CSize size(0, 0);
    // The width a title word too wide for the card needs, so that drawing
    // never has to widen it (a paint that resizes its own window leaves the
    // old frame across the word).
    int fitting = 0;
    for (CString word = GetNextWord(text); !word.IsEmpty(); word = GetNextWord(text)) {
        if (text == ",") {
            word += ", ";
            text.Empty();
        }
        while (word.Find('\n') >= 0) {
            word = word.Left(std::max(0, word.GetLength() - 2));
            x = kLeft;
            y += lh;
        }
        if (word == "</B>") {
            dc.SelectObject(NormalFont());
            bold = FALSE;
            continue;
        }
        if (bold)
            word.MakeUpper();
        size = dc.GetTextExtent(word);
        if (size.cx > A) {
            if (!bold && static_cast<int>(A) - x > 5) {
                word = Hyphenate(word, text, static_cast<int>(A) - x, &dc);
                size = dc.GetTextExtent(word);
            } else if (bold) {
                SetSize(m_rcWindow.Height(), m_rcWindow.Width() + size.cx - static_cast<int>(A));
                // Chosen so that 97% of the later text width still holds the word: 150 pixels
                // gives 155 + 10 = 165, whose text area ends at 155, and 0.97 * 155 is just over
                // 150.
                fitting = std::max(fitting, static_cast<int>(std::ceil(size.cx / 0.97)) + 10);
            }
        }
        if (x + size.cx >= A - 3 && !bold && y + lh >= m_rcFrame.bottom) {
            word = "...";
            text.Empty();
            stop = TRUE;
        }
        if (x + size.cx > A && !stop && x != kLeft) {
            // With less than 30% of W left (39 of 130 pixels) the word moves down whole; otherwise
            // it is split. Heading words are never split here.
            if (A - x < 0.3 * W || bold) {
                x = kLeft;
                y += lh;
            } else if (static_cast<int>(A - x) > 5) {
                word = Hyphenate(word, text, static_cast<int>(A - x), &dc);
                size = dc.GetTextExtent(word);
            }
        }
        x += size.cx;
        m_nWidest = std::max(m_nWidest, x);
    }
    // Text that wraps or is wide gets the standard 140-pixel card, while a single short line
    // shrinks it: a widest x of 90 gives a width of 100. DrawText also uses m_nWidest as its right
    // limit.
    if (m_nWidest >= 140 || y > kTop)
        m_nWidest = 130;
    SetSize(y + size.cy + 7, std::max(m_nWidest + 10, fitting));
    dc.SelectObject(old);
}

// strText is a copy because the loop consumes it; m_strDisplay must survive for the next paint.
void CTextThumb::DrawText(CString strText, CDC* pDC) {
    m_bHyphenated = FALSE;
    if (strText.IsEmpty())
        return;
    CFont* old = pDC->SelectObject(BoldFont());
    const int gap = pDC->GetTextExtent("r", 1).cx;
    const int lh = LineHeight(pDC);
    const int W = m_rcText.right;
    const double A = 0.97 * W;
    int x = kLeft, y = kTop, n = 0;
    BOOL bold = TRUE, stop = FALSE;
    CPoint saved(0, 0);
    for (CString word = GetNextWord(strText); !word.IsEmpty(); word = GetNextWord(strText)) {
        if (word == " ")
            continue;
        if (word == "</B>") {
            pDC->SelectObject(NormalFont());
            bold = FALSE;
            continue;
        }
        if (bold)
            word.MakeUpper();
        word.TrimLeft();
        word.TrimRight();
        // Joins a following comma to this word so that it cannot start a line alone. Any other
        // word fetched here is put back.
        if (strText.Left(3).Find(',') >= 0) {
            CString next = GetNextWord(strText);
            if (next.Left(1) == ",")
                word += ", ";
            else
                strText = next + strText;
        }
        CSize size = pDC->GetTextExtent(word);
        if (size.cx > A) {
            if (!bold) {
                const int avail = std::max(0, static_cast<int>(A) - x);
                if (avail > 5) {
                    word = Hyphenate(word, strText, avail, pDC);
                    size = pDC->GetTextExtent(word);
                }
            } else {
                SetSize(m_rcWindow.Height(), m_rcWindow.Width() + size.cx - static_cast<int>(A));
            }
        }
        if (x + size.cx > m_nWidest - 10 && !bold && y + size.cy + 4 >= m_rcText.bottom &&
            !strText.IsEmpty()) {
            word = "...";
            strText.Empty();
            stop = TRUE;
        }
        if (x + size.cx > m_nWidest - 6 && !stop && x != kLeft) {
            if (A - x < 0.3 * W || bold) {
                x = kLeft;
                y += lh;
                saved = CPoint(x, y);
            } else {
                word.TrimRight();
                const int w0 = pDC->GetTextExtent(word).cx;
                if (static_cast<int>(A - x) > 5)
                    word = Hyphenate(word, strText, static_cast<int>(A - x), pDC);
                size = pDC->GetTextExtent(word);
                // An unchanged width means the word was not split, so it moves whole to the next
                // line.
                if (size.cx == w0) {
                    x = kLeft;
                    y += lh;
                }
            }
        }
        // Punctuation right after the lead word returns to where that word ended, even if wrapping
        // had moved it down. n counts drawn words from zero.
        if (n == m_nLeadWord && ((x == kLeft && word == ", ") || word == " ," || word == "," ||
                                 word == " ." || word == ".")) {
            x = saved.x;
            y = saved.y;
        }
        if (y < m_rcText.bottom)
            pDC->TextOut(x, y, word);
        // After a split the remainder must start a new line, and the flag is cleared for the next
        // word.
        if (m_bHyphenated) {
            x = kLeft;
            y += lh;
            m_bHyphenated = FALSE;
        } else {
            x += size.cx + (3 * gap) / 4;
        }
        saved = CPoint(x, y);
        ++n;
    }
    pDC->SelectObject(old);
}

int CTextThumb::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // LayoutText reads the text rectangle, so a starting size must be set before it runs.
    SetSize(105, 140);
    LayoutText();
    return CThumbnail::OnCreate(lpCreateStruct);
}

void CTextThumb::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CBrush brush(PALETTERGB(255, 255, 231));
    CBrush* oldBrush = dc.SelectObject(&brush);
    CPen thin, thick;
    if (thin.CreatePen(PS_SOLID, 1, PALETTERGB(40, 4, 72))) {
        CPen* old = dc.SelectObject(&thin);
        // Rectangle fills with the selected brush, so this also paints the card's background.
        dc.Rectangle(&m_rcWindow);
        dc.SelectObject(old);
    }
    if (thick.CreatePen(PS_SOLID, 2, PALETTERGB(65, 72, 59))) {
        CPen* old = dc.SelectObject(&thick);
        dc.Rectangle(&m_rcFrame);
        dc.SelectObject(old);
    }
    // Matches the brush, so the opaque cells behind the letters blend into the card.
    dc.SetBkColor(PALETTERGB(255, 255, 231));
    DrawText(m_strDisplay, &dc);
    dc.SelectObject(oldBrush);
}
