/*
 * Manages the child controls of a strip window, owning each from a successful AddControl until
 * RemoveAllControls or the destructor deletes it. The cell size only grows from its starting 44 by
 * 32 and is not reset when the controls go. One static class name serves every strip.
 */
#include "ui/windows/FilmStripScrollWnd.h"

#include <algorithm>

CString CFilmStripScrollWnd::s_strClass;

LPCTSTR CFilmStripScrollWnd::GetClassName() {
    WNDCLASS wc{};
    // The stored name is reused only while it still names a registered class; otherwise the class
    // is registered again.
    if (s_strClass.IsEmpty() || !::GetClassInfo(AfxGetInstanceHandle(), s_strClass, &wc))
        s_strClass = AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_PARENTDC | CS_DBLCLKS |
                                             CS_HREDRAW | CS_VREDRAW,
                                         ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    return s_strClass;
}

CFilmStripScrollWnd::CFilmStripScrollWnd() : m_pControls(new CObList(10)) {
    GetClassName();
}

CFilmStripScrollWnd::~CFilmStripScrollWnd() {
    // The controls go while the strip's window still exists; destroying it first would take their
    // child windows away beneath them.
    while (!m_pControls->IsEmpty())
        delete static_cast<CWnd*>(m_pControls->RemoveHead());
    DestroyWindow();
    delete m_pControls;
}

BOOL CFilmStripScrollWnd::AddControl(CWnd* pControl, int cx, int cy) {
    // Stays null if AddTail itself throws, so the handler removes only a node that really went in.
    POSITION added = nullptr;
    try {
        added = m_pControls->AddTail(pControl);
        m_sizeCell.cx = std::max<LONG>(m_sizeCell.cx, cx);
        m_sizeCell.cy = std::max<LONG>(m_sizeCell.cy, cy);
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, m_sizeCell.cx + 6, m_sizeCell.cy * m_nControls + 6,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
        ++m_nControls;
        return TRUE;
    } catch (CException* e) {
        // The caller keeps a control that was not taken.
        if (added)
            m_pControls->RemoveAt(added);
        e->Delete();
        return FALSE;
    }
}

int CFilmStripScrollWnd::RemoveAllControls() {
    int removed = 0;
    while (!m_pControls->IsEmpty()) {
        if (CWnd* w = static_cast<CWnd*>(m_pControls->RemoveHead())) {
            delete w;
            ++removed;
            --m_nControls;
        }
    }
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        SetWindowPos(nullptr, 0, 0, client.Width(), 0, SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    m_nControls = 0;
    m_nState = kNeverOpened;
    return removed;
}
