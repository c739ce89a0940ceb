// The browse window's items: the random draw, the items picked by title,
// Clear, opening an item in the window that shows it, and the history.
#include "browse/wanderlane/WanderlaneMainWin.h"

#include "browse/wanderlane/WanderlaneMessages.h"
#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/data/ReferenceList.h"
#include "core/data/Rin.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/mainwin/PopupWinInfo.h"
#include "core/services/MessageBoxService.h"
#include "platform/base/crt_rand.h"
#include "ui/thumbs/Thumbnail.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

void CWanderlaneMainWin::OnRandom() {
    RandomSelection();
}

void CWanderlaneMainWin::OnClear() {
    ClearResults();
}

// Null means either an index out of range or a slot whose thumbnail could not be made.
CThumbnail* CWanderlaneMainWin::GetThumbnail(int nSlot) const {
    return nSlot >= 0 && nSlot < static_cast<int>(m_thumbnails.size())
               ? m_thumbnails[static_cast<size_t>(nSlot)].get()
               : nullptr;
}

// Draws in two steps: m_pStats gives the pool size for the category, ChooseRandomWindow turns it
// into bounds and a count, and m_pRandom reads the rows. With a missing set or an empty pool the
// earlier results and thumbnails stay, though the welcome text is already gone.
void CWanderlaneMainWin::RandomSelection() {
    if (m_bWelcome) {
        m_bWelcome = FALSE;
        Invalidate(TRUE);
    }
    CWaitCursor wait;
    m_nNextSlot = 0;
    HideDropDowns();
    if (m_itemList.m_hWnd && m_itemList.IsWindowVisible())
        CloseItemFinder();
    if (!m_pStats || !m_pRandom) {
        OVMessageBox("Unable to create Random List for the selected filter\nPlease Try Another "
                     "Combination",
                     nullptr, MB_OK);
        return;
    }
    try {
        // Both sets stay open between draws: the first draw opens them and later ones only run the
        // query again.
        if (m_pStats->IsOpen())
            m_pStats->Requery();
        else
            m_pStats->Open(nullptr, TRUE);
        const long pool = m_pStats->IsEOF() ? 0 : m_pStats->GetCount(m_nCategory);
        if (pool <= 0) {
            OVMessageBox("Unable to create Random List for the selected filter\nPlease Try "
                         "Another Combination",
                         nullptr, MB_OK);
            return;
        }
        const wanderlane::RandomWindow window =
            wanderlane::ChooseRandomWindow(pool, m_nSlots, wanderlane::DrawWide());
        // The bounds are stored before Open or Requery, so that the query runs with this draw's
        // window.
        m_pRandom->m_Bottom = window.nBottom;
        m_pRandom->m_Top = window.nTop;
        if (m_pRandom->IsOpen())
            m_pRandom->Requery();
        else
            m_pRandom->Open(nullptr, TRUE);
        // Cleared only once the query has run, so a database error before this point leaves the
        // earlier results in place.
        m_results.clear();
        for (long n = 0; n < window.nCount && !m_pRandom->IsEOF(); ++n) {
            // Each row goes in at a random place: the draw comes shuffled.
            const size_t at = static_cast<size_t>(ov_rand()) % (m_results.size() + 1);
            // With three rows already in, the position is 0 to 3, where 3 appends; the added 1
            // also avoids a division by zero for the first row.
            m_results.insert(m_results.begin() + static_cast<std::ptrdiff_t>(at),
                             CWanderlaneResult(CRin(std::atol(m_pRandom->m_RinCode)),
                                               m_pRandom->m_Title, m_pRandom->m_Category));
            m_pRandom->MoveNext();
        }
        // Shown only after the last row is in, since each insertion can shift earlier rows to
        // another slot.
        for (size_t i = 0; i < m_results.size(); ++i)
            ShowResult(static_cast<int>(i), m_results[i]);
        // A draw can bring fewer items than are on screen: 5 results after 8 leave thumbnails 5 to
        // 7 over, and they are taken off from the back.
        while (m_thumbnails.size() > m_results.size()) {
            if (m_thumbnails.back() && m_thumbnails.back()->m_hWnd)
                m_thumbnails.back()->DestroyWindow();
            m_thumbnails.pop_back();
        }
        PushState();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

// Builds the new thumbnail completely before touching the slot, so a failure at any step leaves
// the slot's present thumbnail alone. It does not change m_results; callers keep that in step.
void CWanderlaneMainWin::ShowResult(int nSlot, const CWanderlaneResult& result) {
    if (nSlot < 0 || nSlot >= wanderlane::kMaxSlots)
        return;
    const BYTE bit = wanderlane::CategoryBit(result.m_strCategory);
    std::unique_ptr<CReference> ref;
    try {
        CReferenceFactory factory;
        ref.reset(factory.CreateReference(result.m_rin.GetNumber(), result.m_strTitle, bit));
    } catch (CException* e) {
        // An item whose reference cannot be made is skipped silently, so that the loops in
        // RandomSelection and OnRestoreState go on with the rest.
        e->Delete();
        return;
    }
    if (!ref || !m_makeThumbnail)
        return;
    CThumbnail* thumb = m_makeThumbnail(ref.get());
    if (!thumb)
        return;
    if (!thumb->Create(this, m_slotPositions[nSlot])) {
        // Not yet held by m_thumbnails, so it has to be freed here; from ReplaceThumbnail on, the
        // slot owns it.
        delete thumb;
        return;
    }
    ReplaceThumbnail(nSlot, thumb);
    // A title picked in the item finder lands under the finder, not over it.
    if (m_itemList.m_hWnd && m_itemList.IsWindowVisible())
        for (CWnd* w : {static_cast<CWnd*>(&m_itemList), static_cast<CWnd*>(&m_searchEdit),
                        static_cast<CWnd*>(&m_closeBar), static_cast<CWnd*>(&m_close)})
            w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Paints at once instead of waiting for the message loop, so the items of a draw appear one
    // after another.
    thumb->UpdateWindow();
}

// Takes ownership of pThumb. The list grows with null entries when needed: slot 3 in an empty list
// makes four entries, of which 0 to 2 stay null.
void CWanderlaneMainWin::ReplaceThumbnail(int nSlot, CThumbnail* pThumb) {
    if (static_cast<int>(m_thumbnails.size()) <= nSlot)
        m_thumbnails.resize(static_cast<size_t>(nSlot) + 1);
    std::unique_ptr<CThumbnail>& slot = m_thumbnails[static_cast<size_t>(nSlot)];
    // The window is destroyed while the object is still whole; in the CWnd destructor the derived
    // class's overrides would no longer be reached.
    if (slot && slot->m_hWnd)
        slot->DestroyWindow();
    slot.reset(pThumb);
}

// The state travels as a raw pointer in a posted message: once posted it belongs to the receiver,
// and without a parent or when the post fails it is deleted here.
void CWanderlaneMainWin::PushState() {
    auto* state = new CWanderlaneStateObj(m_nCategory, m_nContent, m_results);
    CWnd* parent = GetParent();
    if (!parent || !parent->PostMessage(WM_OV_PUSH_STATE, 0, reinterpret_cast<LPARAM>(state)))
        delete state;
}

// Leaves m_results alone, so a caller must clear or replace them itself, as ClearResults and
// OnRestoreState do.
void CWanderlaneMainWin::DeleteThumbnails() {
    while (!m_thumbnails.empty()) {
        if (m_thumbnails.back() && m_thumbnails.back()->m_hWnd)
            m_thumbnails.back()->DestroyWindow();
        m_thumbnails.pop_back();
    }
    m_nNextSlot = 0;
}

// Moves the existing thumbnails to the current slot positions without making new ones. If m_nSlots
// drops from 8 to 6, thumbnails 6 and 7 are hidden; back at 8, SWP_SHOWWINDOW brings them out
// again.
void CWanderlaneMainWin::PlaceThumbnails() {
    for (size_t i = 0; i < m_thumbnails.size(); ++i) {
        CThumbnail* thumb = m_thumbnails[i].get();
        if (!thumb || !thumb->m_hWnd)
            continue;
        const int n = static_cast<int>(i);
        if (n < m_nSlots) {
            thumb->SetWindowPos(&CWnd::wndTop, m_slotPositions[n].x, m_slotPositions[n].y, 0, 0,
                                SWP_NOSIZE | SWP_SHOWWINDOW);
        } else {
            // Kept for a larger window again; not where this one has slots.
            thumb->ShowWindow(SW_HIDE);
        }
    }
}

// Pushes no state, so clearing adds no history entry by itself, and the filter stays as it was.
void CWanderlaneMainWin::ClearResults() {
    m_results.clear();
    DeleteThumbnails();
    HideDropDowns();
    CloseItemFinder();
}

LRESULT CWanderlaneMainWin::OnItemPicked(WPARAM, LPARAM lParam) {
    if (m_bWelcome) {
        m_bWelcome = FALSE;
        Invalidate(TRUE);
    }
    CBaseListData* data = m_itemList.GetCurrentData();
    const auto handle = reinterpret_cast<HTREEITEM>(lParam);
    if (!data || !handle)
        return 0;
    TV_ITEM item{};
    item.hItem = handle;
    if (!data->GetItem(&item))
        return 0;
    // cchTextMax is taken as the length of the text that GetItem returned.
    CString title(item.pszText ? item.pszText : "", item.cchTextMax);
    title.TrimRight();
    const CWanderlaneResult result(CRin(static_cast<long>(item.lParam)), title, CString());
    // The pick replaces the result at its slot: with three results and next slot 1, entry 1 is
    // erased and the new one inserted there, leaving three. When the slot lies past the end,
    // std::min turns the insertion into an append.
    const size_t slot = static_cast<size_t>(m_nNextSlot);
    if (slot < m_results.size())
        m_results.erase(m_results.begin() + static_cast<std::ptrdiff_t>(slot));
    m_results.insert(
        m_results.begin() + static_cast<std::ptrdiff_t>(std::min(slot, m_results.size())), result);
    ShowResult(m_nNextSlot, result);
    // After the last slot the next pick goes back to slot 0 and replaces what is there.
    if (++m_nNextSlot >= m_nSlots)
        m_nNextSlot = 0;
    PushState();
    return 0;
}

// Owns the reference from the start, so each return frees it unless release() has handed it to a
// posted message.
LRESULT CWanderlaneMainWin::OnOpenItem(WPARAM, LPARAM lParam) {
    std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
    if (!ref)
        return 1;
    CWnd* frame = Frame();
    // Takes over pObject in every case: the receiver gets it when the post succeeds, otherwise it
    // is deleted here.
    auto post = [&](UINT message, WPARAM target, CObject* pObject) {
        if (!frame || !frame->PostMessage(message, target, reinterpret_cast<LPARAM>(pObject)))
            delete pObject;
    };
    switch (ref->GetMediaType()) {
    case OV_MEDIA_MAP:
        post(WM_OV_OPEN_REFERENCE, idAtlasWin, ref.release());
        break;
    case OV_MEDIA_ARTICLE:
    case OV_MEDIA_TABLE:
        post(WM_OV_OPEN_REFERENCE, idArticleWin, ref.release());
        break;
    case OV_MEDIA_ANIMATION:
    case OV_MEDIA_VIDEO:
    case OV_MEDIA_PICTURE:
    case OV_MEDIA_PICTURE_SOUND:
    case OV_MEDIA_SIMULATION:
    case OV_MEDIA_VR:
    case OV_MEDIA_SOUND:
    case OV_MEDIA_FURTHER:
    case OV_MEDIA_BUBBLE: {
        // The media display steps through every item shown here.
        auto list = std::make_unique<CReferenceList>();
        for (const auto& thumb : m_thumbnails)
            if (thumb)
                if (CReference* copy = thumb->GetReferenceCopy())
                    list->Add(copy);
        // ref and list are freed when this method returns, before the posted message is handled,
        // so CMediaDisplayRef must not depend on either pointer after its construction.
        post(WM_OV_OPEN_MEDIA, idMediaWin, new CMediaDisplayRef(ref.get(), list.get(), TRUE));
        break;
    }
    // Nothing is opened for this type here; OnPopupPicture is the handler that accepts it.
    case OV_MEDIA_POPUP:
        break;
    default:
        OVMessageBox("Bad Media Type in Topic " + ref->GetLinkText(), nullptr, MB_ICONSTOP);
        break;
    }
    return 1;
}

LRESULT CWanderlaneMainWin::OnPopupPicture(WPARAM, LPARAM lParam) {
    std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
    if (!ref || ref->GetMediaType() != OV_MEDIA_POPUP)
        return 1;
    CWaitCursor wait;
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    auto info = std::make_unique<CPopupWinInfo>();
    // The last two values are computed as a width and a height, not as right and bottom edges. A
    // client area of 800 by 600 gives 720 and 560, and neither goes below 200.
    info->m_rect.SetRect(window.left + 40, window.top + 10,
                         std::max(200, static_cast<int>(client.Width()) - 80),
                         std::max(200, static_cast<int>(client.Height()) - 40));
    info->m_strText = CRin(ref->GetRin()).GetCode();
    info->m_strText.MakeUpper();
    // The frame shows the picture and owns what it was sent.
    CWnd* main = AfxGetMainWnd();
    // Given up only after a successful post; otherwise info still owns the object and frees it.
    if (main && main->PostMessage(WM_OV_START_ERAGLASS, 3, reinterpret_cast<LPARAM>(info.get())))
        info.release();
    return 1;
}

// Brings back filter, chooser texts and results from a history state, in that order, because the
// refresh at the end works on the new filter.
LRESULT CWanderlaneMainWin::OnRestoreState(WPARAM, LPARAM lParam) {
    auto* state = dynamic_cast<CWanderlaneStateObj*>(reinterpret_cast<COVStateObj*>(lParam));
    if (!state) {
        // An object of another state class was still handed over to this handler, so it is freed
        // through its base.
        delete reinterpret_cast<COVStateObj*>(lParam);
        return 1;
    }
    CWaitCursor wait;
    // The frame records the state again; it is read below before the post
    // can be handled.
    CWnd* parent = GetParent();
    // Holds the state only if the post failed, which keeps it alive for the reads below and frees
    // it at the end. WM_OV_RESTORE_STATE as the first parameter sets this post apart from a new
    // entry, for which PushState sends 0.
    std::unique_ptr<CWanderlaneStateObj> owned;
    if (!parent || !parent->PostMessage(WM_OV_PUSH_STATE, WM_OV_RESTORE_STATE, lParam))
        owned.reset(state);
    if (state->GetCategory() != m_nCategory) {
        m_bCategoryChanged = TRUE;
        m_nCategory = state->GetCategory();
        // The open random set belongs to the old filter; closing it makes the next draw open it
        // anew instead of running the old query again.
        CloseRandomSet();
        if (m_pRandom)
            m_pRandom->SetCategory(m_nCategory);
        CString text;
        if (CListBox* box = m_categoryList.GetListBox(); box && box->m_hWnd)
            if (m_nCategory >= 0 && m_nCategory < box->GetCount())
                box->GetText(m_nCategory, text);
        // Index 0 has a fixed text; other names come from the list box, and the text is empty if
        // the box has no window or no such row.
        m_categoryChooser.SetText(m_nCategory == 0 ? CString("All Categories") : text);
    } else {
        m_bCategoryChanged = FALSE;
    }
    if (state->GetContent() != m_nContent) {
        m_bContentChanged = TRUE;
        m_nContent = state->GetContent();
        // Only the content is passed to m_pStats; the category is given to its GetCount at each
        // draw.
        if (m_pStats)
            m_pStats->SetContent(m_nContent);
        CloseRandomSet();
        if (m_pRandom)
            m_pRandom->SetContent(m_nContent);
        for (const wanderlane::ContentEntry& e : wanderlane::kContentEntries)
            if (e.content == m_nContent)
                m_contentChooser.SetText(e.text);
    } else {
        m_bContentChanged = FALSE;
    }
    // The old thumbnails go first, since the restored state may hold fewer items than are on
    // screen. This also sends the next pick to slot 0.
    DeleteThumbnails();
    m_results = state->GetResults();
    for (size_t i = 0; i < m_results.size(); ++i)
        ShowResult(static_cast<int>(i), m_results[i]);
    // Comes after both indexes and both changed flags are set, so that the item list is refreshed
    // for the restored filter.
    RefreshItemList();
    CloseItemFinder();
    HideDropDowns();
    ShowSelf();
    return 1;
}
