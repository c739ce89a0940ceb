/*
 * Runs the modal window that edits one sticky note or lists them all, switching between the two by
 * showing and hiding controls. The list box holds all the stored notes even while hidden, and
 * changes reach the store by rebuilding it from the lines. An unplaced note has no line and is
 * deleted when abandoned through Cancel or the list. Opening a listed note posts a reference to
 * the main window. The frame must outlive this window and is told of a note before it is deleted.
 */
#include "articles/notes/StickyNoteWnd.h"

#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyRecordSet.h"
#include "core/data/HitList.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"

IMPLEMENT_DYNAMIC(CStickyNoteWnd, CGenericTabWinDialog)

BEGIN_MESSAGE_MAP(CStickyNoteWnd, CGenericTabWinDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {
constexpr UINT kArticleWindowId = 8001, kAtlasWindowId = 8003, kMediaWindowId = 8005;
constexpr DWORD kMediaKinds = OV_MEDIA_ANIMATION | OV_MEDIA_VIDEO | OV_MEDIA_PICTURE |
                              OV_MEDIA_PICTURE_SOUND | OV_MEDIA_SIMULATION | OV_MEDIA_VR |
                              OV_MEDIA_SOUND | OV_MEDIA_BUBBLE;

// The caller owns the result and has to allow for null.
CReference* ReferenceFor(DWORD dwRin) {
    try {
        return CReferenceFactory().CreateReference(static_cast<long>(dwRin), "", 0);
    } catch (CException* e) {
        e->Delete(); // a number the data does not know makes no reference
        return nullptr;
    }
}
} // namespace

CStickyNoteWnd::CStickyNoteWnd(CStickyNoteFrame* pFrame)
    : CGenericTabWinDialog("STICKY NOTE"), m_pFrame(pFrame), m_pNote(pFrame->GetCurrentNote()) {}

CStickyNoteWnd::~CStickyNoteWnd() = default;

BOOL CStickyNoteWnd::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    const CRect place = m_pFrame->ComputePlacement();
    SetWindowPos(&CWnd::wndTop, place.left, place.top, place.Width(), place.Height(), 0);
    struct Button {
        // A reference to the member pointer, so the loop below fills the window's own members.
        std::unique_ptr<CDibButton>& button;
        UINT id;
        const char* caption;
        UINT up, selected;
        int x;
    };
    // Buttons may share a place when they are never shown together: Delete All and List both stand
    // at 55, one in the list view and the other in the note view.
    const Button buttons[] = {
        {m_pDelete, IDC_SN_DELETE, "SN Delete", 344, 342, 2},
        {m_pDeleteAll, IDC_SN_DELETEALL, "SN DeleteAll", 354, 353, 55},
        {m_pOkay, IDOK, "SN Okay", 356, 355, 114},
        {m_pListButton, IDC_SN_LIST, "SN List", 348, 347, 55},
        {m_pPlace, IDC_SN_PLACE, "SN Place", 346, 345, 104},
        {m_pCancel, IDC_SN_CANCEL, "SN Cancel", 350, 349, 157},
    };
    for (const Button& b : buttons) {
        b.button = std::make_unique<CDibButton>();
        if (b.button->Create(b.caption, WS_CHILD | BS_OWNERDRAW, CRect(b.x, 127, b.x + 50, 151),
                             this, b.id) &&
            b.button->LoadImages(b.up, b.selected, 0, 0))
            b.button->SizeToContent();
    }
    m_pList = std::make_unique<COVListWindow>();
    m_pList->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_SORT | LBS_NOTIFY,
                    CRect(2, 2, 208, 125), this, IDC_SN_LISTBOX);
    // Its lines are notes, not branches: a double-click opens one.
    m_pList->SetExpandOnDblClk(FALSE);
    m_pTitle = std::make_unique<CEdit>();
    m_pTitle->Create(WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, CRect(2, 2, 208, 25), this,
                     IDC_SN_TITLE);
    m_pText = std::make_unique<CEdit>();
    m_pText->Create(WS_CHILD | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_WANTRETURN,
                    CRect(2, 27, 208, 125), this, IDC_SN_TEXT);
    // Needed in the note view as well: OnSNPlace rebuilds the store from this list, and an
    // unfilled one would lose the other notes.
    m_pFrame->FillList(m_pList.get());
    if (!m_pFrame->IsStandalone()) {
        // Hide first, then show. Delete and Cancel belong to both views, so the reverse order
        // would leave them hidden.
        ShowListView(FALSE);
        ShowNoteView(TRUE);
        if (m_pNote) {
            m_pTitle->SetWindowText(m_pNote->m_strTitle);
            m_pText->SetWindowText(m_pNote->m_strText);
        }
        m_pText->SetFocus();
    } else {
        ShowNoteView(FALSE);
        ShowListView(TRUE);
        OnSNList();
    }
    return TRUE;
}

void CStickyNoteWnd::ShowNoteView(BOOL bShow) {
    for (CWnd* w : {static_cast<CWnd*>(m_pDelete.get()), static_cast<CWnd*>(m_pCancel.get()),
                    static_cast<CWnd*>(m_pPlace.get()), static_cast<CWnd*>(m_pListButton.get()),
                    static_cast<CWnd*>(m_pTitle.get()), static_cast<CWnd*>(m_pText.get())})
        if (w && w->m_hWnd) {
            w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
            w->EnableWindow(bShow);
        }
}

void CStickyNoteWnd::ShowListView(BOOL bShow) {
    // Delete and Cancel read this flag to tell which view they act on.
    m_bListView = bShow;
    for (CWnd* w : {static_cast<CWnd*>(m_pDelete.get()), static_cast<CWnd*>(m_pDeleteAll.get()),
                    static_cast<CWnd*>(m_pOkay.get()), static_cast<CWnd*>(m_pCancel.get()),
                    static_cast<CWnd*>(m_pList.get())})
        if (w && w->m_hWnd) {
            w->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
            w->EnableWindow(bShow);
        }
    if (bShow && m_pList && m_pList->m_hWnd && m_pList->GetCount() > 0)
        m_pList->SetCurSel(0);
}

BOOL CStickyNoteWnd::PreTranslateMessage(MSG* pMsg) {
    // Enter in the note's text is a new line, not the window's default button.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN && m_pText && m_pText->m_hWnd &&
        pMsg->hwnd == m_pText->m_hWnd)
        return FALSE;
    return CGenericTabWinDialog::PreTranslateMessage(pMsg);
}

BOOL CStickyNoteWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam), code = HIWORD(wParam);
    if (id == IDC_SN_LISTBOX && code == LBN_DBLCLK) {
        OpenSelectedNote();
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_SN_DELETE:
            OnSNDelete();
            return TRUE;
        case IDC_SN_PLACE:
            OnSNPlace();
            return TRUE;
        case IDC_SN_LIST:
            OnSNList();
            return TRUE;
        case IDC_SN_CANCEL:
        // Treated like the Cancel button, so that an unplaced note is dropped on this way out too.
        case IDCANCEL:
            OnSNCancel();
            return TRUE;
        case IDC_SN_DELETEALL:
            OnSNDeleteAll();
            return TRUE;
        case IDOK:
            OnOK();
            return TRUE;
        default:
            break;
        }
    }
    return CGenericTabWinDialog::OnCommand(wParam, lParam);
}

void CStickyNoteWnd::DropUnstoredNote() {
    if (m_pNote && !m_pNote->m_dwStored) {
        // The frame has to let go first, or its DeleteUnstoredNote would later read and delete the
        // same note.
        m_pFrame->ForgetNote(m_pNote);
        delete m_pNote;
        m_pNote = nullptr;
    }
}

void CStickyNoteWnd::OnSNPlace() {
    if (!m_pNote) {
        EndDialog(IDOK);
        return;
    }
    CString text, title;
    m_pText->GetWindowText(text);
    m_pTitle->GetWindowText(title);
    m_pNote->m_strText = text;
    m_pNote->m_strTitle = title;
    if (!m_pNote->m_dwStored) {
        // Has to be set before ShowTopicNotes below, whose DeleteUnstoredNote would otherwise
        // delete the note just placed.
        m_pNote->m_dwStored = 1;
    } else if (const int line = LineOf(m_pNote); line >= 0) {
        // A new title takes the note to its sorted place.
        m_pList->DeleteItem(m_pList->GetItemAt(line));
    }
    // By now a note placed earlier has lost its old line. With two lines for one note,
    // StoreFromList would add it to the store twice.
    CStickyNoteFrame::AddNoteLine(m_pList.get(), m_pNote);
    m_pFrame->StoreFromList(m_pList.get());
    // With a topic list the owner gets the count and all positions anew; otherwise it gets only
    // the sign that a note exists.
    if (m_pFrame->HasTopicList())
        m_pFrame->ShowTopicNotes(m_pFrame->GetTopicTitle(), m_pFrame->GetTopicRin());
    else
        m_pFrame->Notify(WM_STICKY_NOTEINFO, 1, nullptr);
    EndDialog(IDOK);
}

void CStickyNoteWnd::OnSNList() {
    SetWindowText("STICKY LIST");
    m_strTitle = "STICKY LIST";
    RedrawCaption();
    ShowNoteView(FALSE);
    ShowListView(TRUE);
    // Going to the list gives up a note not yet placed, along with its text.
    if (m_pNote && !m_pNote->m_dwStored)
        DropUnstoredNote();
}

void CStickyNoteWnd::OnSNCancel() {
    // In the list view OnSNList has already dropped the unplaced note. A placed one keeps its old
    // title and text, since only OnSNPlace copies the edit fields into it.
    if (!m_bListView)
        DropUnstoredNote();
    EndDialog(IDCANCEL);
}

// For an article the owner gets the number in WM_STICKY_NOTESCHANGED. Other media, and numbers
// that give no reference, are reported by WM_STICKY_NOTEINFO with 0.
void CStickyNoteWnd::NotifyDeleted(DWORD dwRin) {
    std::unique_ptr<CReference> ref(ReferenceFor(dwRin));
    if (ref && ref->GetMediaType() == OV_MEDIA_ARTICLE)
        m_pFrame->NotifyChanged(dwRin);
    else
        m_pFrame->Notify(WM_STICKY_NOTEINFO, 0, nullptr);
}

// Gives -1 for null and for a note without a line, such as one not yet placed.
int CStickyNoteWnd::LineOf(const CStickyNote* pNote) const {
    for (int i = 0; pNote && i < m_pList->GetCount(); ++i)
        if (CStickyNoteFrame::NoteAtLine(m_pList.get(), i) == pNote)
            return i;
    return -1;
}

void CStickyNoteWnd::DeleteLine(int nLine) {
    // Read before the line goes, as the line's item data is the way to the note.
    CStickyNote* note = CStickyNoteFrame::NoteAtLine(m_pList.get(), nLine);
    if (HTREEITEM h = m_pList->GetItemAt(nLine))
        m_pList->DeleteItem(h);
    // Copied now because the note is deleted before its number is used.
    const DWORD rin = note ? note->m_dwRin : 0;
    if (note) {
        m_pFrame->ForgetNote(note);
        if (note == m_pNote)
            m_pNote = nullptr;
        delete note;
    }
    if (rin != 0) {
        // The line is gone by this point, so the rebuilt store does not get the deleted note's
        // address back.
        m_pFrame->StoreFromList(m_pList.get());
        NotifyDeleted(rin);
    }
}

void CStickyNoteWnd::OnSNDelete() {
    // In the note view the list's selection is ignored and the line of the note on show is looked
    // up instead.
    const int selected = m_bListView ? m_pList->GetCurSel() : LB_ERR;
    if (selected == LB_ERR) {
        if (const int line = LineOf(m_pNote); line >= 0)
            DeleteLine(line);
    } else {
        DeleteLine(selected);
    }
    EndDialog(IDOK);
}

void CStickyNoteWnd::OnSNDeleteAll() {
    if (!m_pFrame->IsStandalone() && (!m_bListView || m_pList->GetCurSel() == LB_ERR))
        if (const int line = LineOf(m_pNote); line >= 0)
            DeleteLine(line);
    while (m_pList->GetCount() > 0)
        DeleteLine(0);
    EndDialog(IDOK);
}

void CStickyNoteWnd::OnOK() {
    OpenSelectedNote();
}

void CStickyNoteWnd::OpenSelectedNote() {
    if (m_pList->GetCount() == 0) {
        EndDialog(IDCANCEL);
        return;
    }
    const int line = m_pList->GetCurSel();
    if (line == LB_ERR) {
        EndDialog(IDOK);
        return;
    }
    // Must happen before m_pNote is overwritten, which would lose the last pointer this window has
    // to the note.
    if (m_pNote && !m_pNote->m_dwStored)
        DropUnstoredNote();
    m_pNote = CStickyNoteFrame::NoteAtLine(m_pList.get(), line);
    CReference* ref = m_pNote ? ReferenceFor(m_pNote->m_dwRin) : nullptr;
    if (!ref) {
        EndDialog(IDOK);
        return;
    }
    CWnd* top = AfxGetMainWnd();
    // Hands the object to the main window: after a successful post the receiver owns it, and if
    // there is no window or the post fails it is deleted here.
    auto post = [&](UINT message, UINT target, CObject* object) {
        if (!top || !top->GetSafeHwnd() ||
            !top->PostMessage(message, target, reinterpret_cast<LPARAM>(object)))
            delete object;
    };
    const DWORD type = ref->GetMediaType();
    if (type == OV_MEDIA_ARTICLE || type == OV_MEDIA_TABLE) {
        auto* hits = new CHitList;
        // Words 0 and 3 of the note's position go into the text location that travels with the
        // reference.
        hits->Add(CTextLocation(m_pNote->m_wPosition[0], m_pNote->m_wPosition[3], 0));
        ref->SetPositionList(hits);
        post(WM_OV_OPEN_NOTE_ARTICLE, kArticleWindowId, ref);
    } else if (type == OV_MEDIA_MAP) {
        post(WM_OV_OPEN_REFERENCE, kAtlasWindowId, ref);
    } else if (type & kMediaKinds) {
        // Here a display object made from the reference is posted, and the reference itself ends
        // in this method. In the two branches above the reference is what travels, so they must
        // not delete it.
        post(WM_OV_OPEN_MEDIA, kMediaWindowId, new CMediaDisplayRef(ref, nullptr, FALSE));
        delete ref;
    } else {
        CString text = "Bad Media Type in Topic ";
        text += ref->GetLinkText();
        AfxMessageBox(text, MB_ICONSTOP);
        delete ref;
    }
    EndDialog(IDOK);
}

void CStickyNoteWnd::OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    // PALETTEINDEX picks an entry of the palette selected in the device context, so the
    // application's palette goes in before the fill.
    CPalette* palette = OVGetAppPalette();
    CPalette* old = palette ? dc.SelectPalette(palette, FALSE) : nullptr;
    if (palette)
        dc.RealizePalette();
    CBrush fill(PALETTEINDEX(56));
    dc.FillRect(&r, &fill);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&r, &black);
    // The old palette goes back before the device context is released.
    if (old)
        dc.SelectPalette(old, FALSE);
}

// Fills with the same palette entry as OnPaint, and TRUE tells Windows that the background needs
// no further erasing.
BOOL CStickyNoteWnd::OnEraseBkgnd(CDC* pDC) {
    CRect r;
    GetClientRect(&r);
    CBrush fill(PALETTEINDEX(56));
    pDC->FillRect(&r, &fill);
    return TRUE;
}
