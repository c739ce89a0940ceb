/*
 * Links a host window with the sticky notes of its topic. The host sets the topic, the frame looks
 * the notes up in the store and posts back what it found, and a later message opens the modal note
 * window on the current note. Notes belong to the store once placed; until then a note made here
 * belongs to the frame, which m_bCurrentOwned records. Several frames can share one store, so a
 * kept pointer is checked against the store before it is read.
 */
#include "articles/notes/StickyNoteFrame.h"

#include <cstring>
#include <memory>

#include "articles/notes/StickyNoteWnd.h"
#include "articles/notes/StickyRecordSet.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "ui/lists/OVListWindow.h"

IMPLEMENT_DYNAMIC(CStickyNoteFrame, CWnd)

BEGIN_MESSAGE_MAP(CStickyNoteFrame, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_DESTROY()
ON_MESSAGE(WM_STICKY_DISPLAYNOTE, OnDisplayNote)
ON_MESSAGE(WM_OV_STICKY_LIST_RUN, OnDisplayNote)
ON_MESSAGE(WM_STICKY_REQUESTNOTE, OnRequestNote)
ON_MESSAGE(WM_STICKY_SHOWNOTE, OnShowNote)
ON_MESSAGE(WM_STICKY_NEWNOTE, OnNewNoteHere)
END_MESSAGE_MAP()

CStickyNoteFrame::CStickyNoteFrame() = default;

// OnDestroy may run from DestroyWindow and clean up again; that does no harm, as the first call
// has already cleared m_pCurrent.
CStickyNoteFrame::~CStickyNoteFrame() {
    DeleteUnstoredNote();
    DestroyWindow();
}

void CStickyNoteFrame::OnDestroy() {
    // The notes of the store may go before this object does.
    DeleteUnstoredNote();
    m_topicNotes.clear();
    CWnd::OnDestroy();
}

void CStickyNoteFrame::DeleteUnstoredNote() {
    // A stored note may have been deleted by another frame's window: only
    // the note this frame made and nobody placed is looked at.
    if (m_bCurrentOwned && !m_pCurrent->m_dwStored)
        delete m_pCurrent;
    // Both fields are reset together: m_bCurrentOwned may be TRUE only while m_pCurrent points to
    // a note, since the test above reads through it.
    m_pCurrent = nullptr;
    m_bCurrentOwned = FALSE;
}

BOOL CStickyNoteFrame::Create(CWnd* pHost, CStickyRecordSet* pStore) {
    m_bStandalone = pHost == nullptr;
    m_pOwner = pHost;
    // Without a host the owner is the frame's current main window, or failing that the
    // application's main window.
    if (!m_pOwner) {
        IFeatureFrame* frame = OVGetFrame();
        m_pOwner = frame ? frame->GetCurrentMainWin() : nullptr;
        if (!m_pOwner)
            m_pOwner = AfxGetMainWnd();
    }
    // Must be set before CWnd::Create, because OnCreate runs inside that call and falls back to
    // the application's store when this is null.
    m_pStore = pStore;
    if (!m_pOwner || !m_pOwner->GetSafeHwnd())
        return FALSE;
    // A child of the window it serves, so it lives and dies with it.
    const CRect r = ComputePlacement();
    CRect inParent = r;
    m_pOwner->ScreenToClient(&inParent);
    return CWnd::Create(AfxRegisterWndClass(0), "Sticky Note",
                        WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER, inParent, m_pOwner, kControlId);
}

// Works in screen coordinates; callers placing a child convert them. With a host whose right and
// bottom are 1000 and 700, the corner is 971, 669 and the rectangle starts at 753, 484. Standalone
// over the default 640 by 480 it starts at 213 - 109 = 104 and 160 - 92 = 68.
CRect CStickyNoteFrame::ComputePlacement() const {
    CRect owner(0, 0, 640, 480);
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->GetWindowRect(&owner);
    if (!m_bStandalone) {
        const int right = owner.right - 29, bottom = owner.bottom - 31;
        return CRect(right - kWidth, bottom - kHeight, right, bottom);
    }
    const int left = owner.left + owner.Width() / 3 - 109;
    const int top = owner.top + owner.Height() / 3 - 92;
    return CRect(left, top, left + kWidth, top + kHeight);
}

int CStickyNoteFrame::OnCreate(LPCREATESTRUCT) {
    if (!m_pStore)
        if (IFeatureApp* app = OVGetFeatureApp())
            m_pStore = app->GetStickyStore();
    m_pCurrent = nullptr;
    m_nIndex = FindNoteIndexByRin(m_nRin);
    Notify(WM_STICKY_NOTEINFO, m_nIndex >= 0 ? 1 : 0, nullptr);
    return 0;
}

// Takes over pPositions, an array from new[] or null. Once posted it is the receiver's to free;
// with no window or a failed post it is freed here.
void CStickyNoteFrame::Notify(UINT message, WPARAM wParam, WORD* pPositions) {
    if (!m_pOwner || !m_pOwner->GetSafeHwnd() ||
        !m_pOwner->PostMessage(message, wParam, reinterpret_cast<LPARAM>(pPositions)))
        delete[] pPositions;
}

// Compares addresses only and leaves the deleting to the caller, who should call this first so
// that the frame cannot delete the note again.
void CStickyNoteFrame::ForgetNote(const CStickyNote* pNote) {
    std::erase(m_topicNotes, pNote);
    if (m_pCurrent == pNote) {
        m_pCurrent = nullptr;
        m_bCurrentOwned = FALSE;
    }
    if (m_pStore && m_pStore->GetCurrentNote() == pNote)
        m_pStore->FindNote(0xFFFFFFFF);
}

void CStickyNoteFrame::NotifyChanged(DWORD dwRin) {
    if (m_pOwner && m_pOwner->GetSafeHwnd())
        m_pOwner->PostMessage(WM_STICKY_NOTESCHANGED, 0, static_cast<LPARAM>(dwRin));
}

// Looks for the address without reading through pNote, so it may be asked about a note that has
// already been deleted.
BOOL CStickyNoteFrame::TopicNoteInStore(const CStickyNote* pNote) const {
    if (m_pStore)
        for (INT_PTR i = 0; i < m_pStore->GetSize(); ++i)
            if (m_pStore->GetNote(i) == pNote)
                return TRUE;
    return FALSE;
}

CStickyNote* CStickyNoteFrame::TopicNote(int nIndex) const {
    if (nIndex < 0 || nIndex >= static_cast<int>(m_topicNotes.size()))
        return nullptr;
    CStickyNote* n = m_topicNotes[static_cast<size_t>(nIndex)];
    return TopicNoteInStore(n) ? n : nullptr;
}

BOOL CStickyNoteFrame::SaveStore() {
    return m_pStore ? m_pStore->Save() : FALSE;
}

int CStickyNoteFrame::FindNoteIndexByRin(long nRin) const {
    if (!m_pStore)
        return -1;
    for (INT_PTR i = 0; i < m_pStore->GetSize(); ++i)
        if (static_cast<long>(m_pStore->GetNote(i)->m_dwRin) == nRin)
            return static_cast<int>(i);
    return -1;
}

int CStickyNoteFrame::FindNoteIndex(const CReference* pRef) const {
    return pRef ? FindNoteIndexByRin(pRef->GetRin()) : -1;
}

// A null reference gives the number -1. The result says whether the store has a note for the
// topic, and the owner is told the same by a posted message.
BOOL CStickyNoteFrame::SetTopic(LPCTSTR pszTitle, const CReference* pRef) {
    m_strTitle = pszTitle;
    m_nRin = pRef ? pRef->GetRin() : -1;
    DeleteUnstoredNote();
    m_nIndex = FindNoteIndexByRin(m_nRin);
    Notify(WM_STICKY_NOTEINFO, m_nIndex >= 0 ? 1 : 0, nullptr);
    return m_nIndex >= 0;
}

// Rebuilds the sorted list whose indexes SetNotePosition and OnShowNote take, and posts the
// positions in the same order. Returns the number of notes found.
int CStickyNoteFrame::ShowTopicNotes(LPCTSTR pszTitle, long nRin) {
    m_bTopicList = TRUE;
    m_strTitle = pszTitle;
    m_nRin = nRin;
    DeleteUnstoredNote();
    m_topicNotes.clear();
    if (m_pStore)
        for (INT_PTR i = 0; i < m_pStore->GetSize(); ++i) {
            CStickyNote* n = m_pStore->GetNote(i);
            if (static_cast<long>(n->m_dwRin) != nRin)
                continue;
            // Insertion sort: the new note passes those it is not before, so notes that rank equal
            // keep the store's order.
            auto at = m_topicNotes.begin();
            while (at != m_topicNotes.end() && !n->IsBefore(*at))
                ++at;
            m_topicNotes.insert(at, n);
        }
    const int count = static_cast<int>(m_topicNotes.size());
    WORD* positions = nullptr;
    if (count > 0) {
        // Four words a note, end to end: note 2 fills words 8 to 11. Notify takes the block over;
        // with no notes it stays null.
        positions = new WORD[static_cast<size_t>(count) * 4];
        for (int i = 0; i < count; ++i)
            std::memcpy(positions + i * 4, m_topicNotes[static_cast<size_t>(i)]->m_wPosition.data(),
                        sizeof(WORD) * 4);
    }
    Notify(WM_STICKY_NOTEINFO, static_cast<WPARAM>(count), positions);
    return count;
}

void CStickyNoteFrame::SelectNoteAt(LPCTSTR pszTitle, long nRin, const WORD* pWords) {
    m_strTitle = pszTitle;
    m_nRin = nRin;
    // Kept even when no note matches, because OnNewNoteHere puts its new note at these words.
    std::memcpy(m_lastWords.data(), pWords, sizeof(WORD) * 4);
    // Has to come before the search: it clears m_pCurrent, and the loop runs only while that is
    // null.
    DeleteUnstoredNote();
    if (m_pStore)
        for (INT_PTR i = 0; i < m_pStore->GetSize() && !m_pCurrent; ++i) {
            CStickyNote* n = m_pStore->GetNote(i);
            if (static_cast<long>(n->m_dwRin) == nRin && n->m_wPosition == m_lastWords)
                m_pCurrent = n;
        }
    Notify(WM_STICKY_NOTEINFO, m_pCurrent ? 1 : 0, nullptr);
}

void CStickyNoteFrame::SetNotePosition(int nIndex, const WORD* pWords) {
    // An index out of range or a note gone from the store changes nothing. After a move the topic
    // list keeps its old order until ShowTopicNotes runs again.
    CStickyNote* note = TopicNote(nIndex);
    if (!note)
        return;
    DeleteUnstoredNote();
    m_pCurrent = note;
    m_nIndex = nIndex;
    std::memcpy(m_pCurrent->m_wPosition.data(), pWords, sizeof(WORD) * 4);
    SaveStore();
}

// The line carries the note's address as item data, which is how NoteAtLine finds it again. The
// list does not own the note.
int CStickyNoteFrame::AddNoteLine(COVListWindow* pList, CStickyNote* pNote) {
    const int line = pList->AddString(pNote->m_strTitle);
    if (HTREEITEM h = pList->GetItemAt(line))
        pList->SetItemData(h, reinterpret_cast<DWORD_PTR>(pNote));
    return line;
}

CStickyNote* CStickyNoteFrame::NoteAtLine(COVListWindow* pList, int nLine) {
    HTREEITEM h = pList->GetItemAt(nLine);
    return h ? reinterpret_cast<CStickyNote*>(pList->GetItemData(h)) : nullptr;
}

void CStickyNoteFrame::FillList(COVListWindow* pList) const {
    pList->DeleteAllItems();
    if (!m_pStore)
        return;
    for (INT_PTR i = 0; i < m_pStore->GetSize(); ++i)
        AddNoteLine(pList, m_pStore->GetNote(i));
}

// Makes the list the master: the store is emptied and refilled in line order, then saved. A note
// without a line drops out, so the list must have been filled from the whole store first.
void CStickyNoteFrame::StoreFromList(COVListWindow* pList) {
    if (!m_pStore)
        return;
    m_pStore->RemoveAll();
    for (int i = 0; i < pList->GetCount(); ++i)
        if (CStickyNote* note = NoteAtLine(pList, i))
            m_pStore->Add(note);
    SaveStore();
}

void CStickyNoteFrame::Place() {
    if (!m_hWnd)
        return;
    CRect r = ComputePlacement();
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&r);
    SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
}

void CStickyNoteFrame::OnSize(UINT, int, int) {
    // Moving itself sends WM_SIZE again only when the size changes.
}

// The caller owns the new note and must set m_bCurrentOwned when making it current. Without words
// the position stays as constructed.
CStickyNote* CStickyNoteFrame::NewNote(const WORD* pWords) const {
    auto* n = new CStickyNote;
    n->m_strTitle = m_strTitle;
    n->m_dwRin = static_cast<DWORD>(m_nRin);
    if (pWords)
        std::memcpy(n->m_wPosition.data(), pWords, sizeof(WORD) * 4);
    return n;
}

LRESULT CStickyNoteFrame::OnDisplayNote(WPARAM wParam, LPARAM lParam) {
    Place();
    const auto* words = reinterpret_cast<const WORD*>(lParam);
    if (wParam != static_cast<WPARAM>(-1) && wParam != 0xFFFF)
        AfxMessageBox("You should never get to this part of OnDisplayNote");
    // With words a hosted frame always starts a new note there. Without them it takes the topic's
    // note from the store and makes a new one only if there is none. A standalone frame keeps
    // m_pCurrent as it is.
    if (!m_bStandalone) {
        if (!words) {
            DeleteUnstoredNote();
            m_pCurrent = m_pStore ? m_pStore->FindNote(static_cast<DWORD>(m_nRin)) : nullptr;
        }
        if (!m_pCurrent || words) {
            DeleteUnstoredNote();
            m_pCurrent = NewNote(words);
            m_bCurrentOwned = TRUE;
        }
    }
    RunNoteWindow();
    return 1;
}

LRESULT CStickyNoteFrame::OnRequestNote(WPARAM, LPARAM lParam) {
    // The words are the sender's: a copy waits for the posted display.
    LPARAM words = 0;
    if (const auto* given = reinterpret_cast<const WORD*>(lParam)) {
        std::memcpy(m_requested.data(), given, sizeof(WORD) * 4);
        words = reinterpret_cast<LPARAM>(m_requested.data());
    }
    // Posted rather than sent, so the sender has its answer before the modal window starts.
    PostMessage(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1), words);
    return 1;
}

LRESULT CStickyNoteFrame::OnShowNote(WPARAM wParam, LPARAM) {
    Place();
    const int index = static_cast<int>(wParam);
    // With a bad index the current note stays and the window opens on that.
    if (CStickyNote* note = TopicNote(index)) {
        DeleteUnstoredNote();
        m_pCurrent = note;
        m_nIndex = index;
    }
    RunNoteWindow();
    return 1;
}

LRESULT CStickyNoteFrame::OnNewNoteHere(WPARAM, LPARAM) {
    Place();
    // The store no longer holds this note, so the pointer is dropped without a delete. A note
    // found by SelectNoteAt and still stored is opened again instead of a new one being made.
    if (m_pCurrent && !m_bCurrentOwned && !TopicNoteInStore(m_pCurrent))
        m_pCurrent = nullptr;
    if (!m_pCurrent) {
        m_pCurrent = NewNote(m_lastWords.data());
        m_bCurrentOwned = TRUE;
    }
    RunNoteWindow();
    return 1;
}

void CStickyNoteFrame::RunNoteWindow() {
    if (m_pCurrent && !m_bCurrentOwned && !TopicNoteInStore(m_pCurrent))
        m_pCurrent = nullptr; // deleted meanwhile through another frame
    // The window picks up m_pCurrent when constructed and may place, replace or delete it while it
    // runs. So the note is read back afterwards and ownership worked out anew: a placed note has
    // m_dwStored set and is no longer the frame's to delete.
    CStickyNoteWnd wnd(this);
    wnd.DoModal();
    m_pCurrent = wnd.GetCurrentNote();
    m_bCurrentOwned = m_pCurrent && !m_pCurrent->m_dwStored;
}
