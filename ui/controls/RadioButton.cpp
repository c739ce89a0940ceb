/*
 * Draws a radio button or a check box with its text, and changes its state while painting.
 * DrawItem answers a press by calling SelectionStep, which flips a check box or checks a radio
 * button and tells the parent's other descendants through WM_RADIOCHECKED, so that they uncheck
 * themselves. WM_WHICHRADIO asks them which one is checked. The indicator size is measured on the
 * first full paint and kept for later ones.
 */
#include "ui/controls/RadioButton.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CRadioButton, CDibButton)

BEGIN_MESSAGE_MAP(CRadioButton, CDibButton)
ON_WM_CREATE()
ON_MESSAGE(WM_RADIOCHECKED, OnRadioChecked)
ON_MESSAGE(WM_WHICHRADIO, OnWhichRadio)
END_MESSAGE_MAP()

CRadioButton::CRadioButton() : CDibButton(FALSE), m_pBkBrush(new CBrush(RGB(255, 255, 255))) {}

CRadioButton::~CRadioButton() {
    // The window goes before the brush and the font, which its painting uses; both are owned here.
    DestroyWindow();
    delete m_pBkBrush;
    delete m_pFont;
}

BOOL CRadioButton::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                          UINT nID) {
    // Tests bits of the button type: 4 (BS_RADIOBUTTON) and 9 (BS_AUTORADIOBUTTON) make a radio
    // button, 2 and 3 a check box. It must come before the type is replaced below, since
    // BS_OWNERDRAW, 11, contains the bits of 9.
    m_bRadio = (dwStyle & 4) == 4 || (dwStyle & 9) == 9;
    m_ptCreate = CPoint(rect.left, rect.top);
    if (dwStyle & kWideIndent) {
        m_bWideIndent = TRUE;
        // This flag is the class's own and is taken out before the style reaches Windows.
        dwStyle &= ~kWideIndent;
    }
    // The button type goes: the flags above keep it, and it drew no owner-drawn button.
    dwStyle = (dwStyle & ~static_cast<DWORD>(BS_TYPEMASK)) | BS_OWNERDRAW | WS_CLIPSIBLINGS;
    return CButton::Create(lpszText, dwStyle, rect, pParentWnd, nID);
}

int CRadioButton::OnCreate(LPCREATESTRUCT) {
    // Default does the real creation work; -1 is passed on so that a failure stops the creation.
    return Default() == -1 ? -1 : 0;
}

CSize CRadioButton::TextSize(CDC* pDC) {
    CString text;
    GetWindowText(text);
    CFont* font = m_pFont ? m_pFont : GetFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    CSize size = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
    if (old)
        pDC->SelectObject(old);
    return size;
}

void CRadioButton::CalcSize(CSize* pSize) {
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    // The client height stands for the indicator's width: text 50 wide in a button 16 high needs
    // 50 + 16 + 6 = 72.
    pSize->cx = TextSize(&dc).cx + client.Height() + 6;
    pSize->cy = client.Height();
}

void CRadioButton::SetBkColor(COLORREF cr) {
    delete m_pBkBrush;
    // Nothing is invalidated, so the new colour shows at the next full paint.
    m_pBkBrush = new CBrush(cr);
}

LRESULT CRadioButton::OnRadioChecked(WPARAM, LPARAM lParam) {
    // lParam is the button just checked. It gets its own message too, and the comparison lets it
    // keep its mark.
    if (m_bRadio && reinterpret_cast<CRadioButton*>(lParam) != this && m_bRadioChecked) {
        m_bRadioChecked = FALSE;
        Invalidate(TRUE);
        return 1;
    }
    return 0;
}

LRESULT CRadioButton::OnWhichRadio(WPARAM, LPARAM lParam) {
    if (m_bRadio && m_bRadioChecked && lParam) {
        *reinterpret_cast<CRadioButton**>(lParam) = this;
        return 1;
    }
    return 0;
}

void CRadioButton::DrawIndicator(CDC* pDC, const CRect& item) {
    if (m_bRadio) {
        DrawImage(pDC, m_hImages[m_bRadioChecked ? kSelected : kUp]);
        return;
    }
    DrawBox(pDC, item, TRUE);
}

void CRadioButton::DrawBox(CDC* pDC, const CRect&, BOOL bFill) {
    // The box sits at the origin with the measured size; the item rectangle passed in is not used.
    const CRect box(0, 0, m_nIndicatorWidth, m_nIndicatorHeight);
    CBrush frame(IsWindowEnabled() ? PALETTERGB(0, 0, 0) : PALETTEINDEX(7));
    pDC->FrameRect(&box, &frame);
    CRect inside = box;
    inside.DeflateRect(1, 1);
    if (bFill) {
        CBrush white(PALETTERGB(255, 255, 255));
        pDC->FillRect(&inside, &white);
    }
    if (m_bRadioChecked) {
        CPen pen(PS_SOLID, 1, IsWindowEnabled() ? PALETTERGB(0, 0, 0) : PALETTEINDEX(7));
        CPen* old = pDC->SelectObject(&pen);
        pDC->MoveTo(box.left, box.top);
        // LineTo leaves out its end point, so the ends lie one pixel beyond the box: with a size
        // of 13 the strokes cover (0, 0) to (12, 12) and (12, 0) to (0, 12).
        pDC->LineTo(box.right, box.bottom);
        pDC->MoveTo(box.right - 1, box.top);
        pDC->LineTo(box.left - 1, box.bottom);
        pDC->SelectObject(old);
    }
}

void CRadioButton::DrawWhole(CDC* pDC, const CRect& item) {
    pDC->SetBkMode(TRANSPARENT);
    // Zero means not measured yet. If the up image cannot be loaded it stays zero, and the next
    // full paint tries again.
    if (m_nIndicatorWidth == 0) {
        if (m_bRadio && m_hImages[kUp]) {
            try {
                CDib up(m_hModule, m_hImages[kUp]);
                m_nIndicatorWidth = up.GetWidth();
                m_nIndicatorHeight = up.GetHeight();
            } catch (CException* e) {
                e->Delete();
            }
        } else if (!m_bRadio) {
            // A check box is a square as high as the item.
            m_nIndicatorWidth = m_nIndicatorHeight = item.Height();
        }
    }
    pDC->SetTextColor(IsWindowEnabled() ? m_crText : PALETTEINDEX(7));
    DrawIndicator(pDC, item);
    CString text;
    GetWindowText(text);
    CFont* font = m_pFont ? m_pFont : GetFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    const int x = GetTextLeft();
    const CSize size = text.IsEmpty() ? CSize(0, 0) : pDC->GetTextExtent(text);
    // With the text at x = 20 and 50 wide, the band runs from 20 to 90; the indicator to its left
    // is not filled.
    CRect band(x, item.top, x + x + size.cx, item.bottom);
    pDC->FillRect(&band, m_pBkBrush);
    if (!text.IsEmpty())
        pDC->TextOut(x, item.top + (item.Height() - size.cy) / 2, text);
    if (old)
        pDC->SelectObject(old);
}

void CRadioButton::SelectionStep(CDC* pDC, const CRect& item) {
    CWnd* parent = GetParent();
    if (m_bRadio) {
        // Pressing a checked radio button does not uncheck it. It gives up its mark only if
        // another button answers that it is checked.
        if (m_bRadioChecked) {
            CRadioButton* which = nullptr;
            if (parent)
                parent->SendMessageToDescendants(WM_WHICHRADIO, 0,
                                                 reinterpret_cast<LPARAM>(&which));
            if (which && which != this) {
                DrawImage(pDC, m_hImages[kUp]);
                m_bRadioChecked = FALSE;
            }
            return;
        }
        DrawImage(pDC, m_hImages[kSelected]);
        m_bRadioChecked = TRUE;
        if (parent) {
            // Sent first, so the other buttons have dropped their marks by the time the parent
            // handles the posted copy.
            parent->SendMessageToDescendants(WM_RADIOCHECKED, 0, reinterpret_cast<LPARAM>(this));
            parent->PostMessage(WM_RADIOCHECKED, 0, reinterpret_cast<LPARAM>(this));
        }
        return;
    }
    m_bRadioChecked = !m_bRadioChecked;
    // The box is filled again so that the old cross disappears when the mark is taken away.
    DrawBox(pDC, item, TRUE);
}

void CRadioButton::FocusStep(CDC* pDC, const CRect& item) {
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    CFont* font = m_pFont ? m_pFont : GetFont();
    CFont* old = font ? pDC->SelectObject(font) : nullptr;
    const int x = GetTextLeft();
    // The frame ends 4 pixels past the text but no further than the item.
    const int right = std::min<int>(x + pDC->GetTextExtent(text).cx + 4, item.right);
    if (old)
        pDC->SelectObject(old);
    CRect r(x, item.top, right, item.bottom);
    // DrawFocusRect inverts pixels, so a second call with the same rectangle removes the frame;
    // ODA_FOCUS relies on this for both gaining and losing the focus.
    pDC->DrawFocusRect(&r);
}

void CRadioButton::DrawItem(LPDRAWITEMSTRUCT d) {
    CDC* pDC = CDC::FromHandle(d->hDC);
    CAppPaletteSelector sel(pDC, FALSE);
    const CRect item(d->rcItem);
    if (d->itemID == static_cast<UINT>(-1)) {
        FocusStep(pDC, item);
        return;
    }
    // The state changes on the press alone (ODA_SELECT into the selected
    // state), so a repaint while the button is held does not flip it again.
    if (d->itemAction & ODA_DRAWENTIRE) {
        DrawWhole(pDC, item);
        // The frame comes after DrawWhole, whose filled text band would otherwise paint over it.
        if (d->itemState & ODS_FOCUS)
            FocusStep(pDC, item);
    } else if (d->itemAction & ODA_SELECT) {
        if (d->itemState & ODS_SELECTED)
            SelectionStep(pDC, item);
        else
            DrawWhole(pDC, item);
        if (d->itemState & ODS_FOCUS)
            FocusStep(pDC, item);
    } else if (d->itemAction & ODA_FOCUS) {
        FocusStep(pDC, item);
    }
}
