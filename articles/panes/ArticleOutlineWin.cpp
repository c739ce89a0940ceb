/*
 * Turns an article's record into outline lines, shows them in the tree list and tells the parent
 * window what was chosen. BuildLines merges headings, tables, media and pop-ups into one order;
 * Fill keeps that result in m_lines and the tree handles in m_items, so item i stands for line i.
 * A notification is traced from its handle back to the line, whose kind and index decide the
 * message. SelectSection moves the selection for the article window and marks the change as its
 * own, so that it is not reported back.
 */
#include "articles/panes/ArticleOutlineWin.h"

#include <memory>

#include "articles/document/ArticleDocument.h"
#include "articles/document/ArticleMediaOpen.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/mainwin/Messages.h"
#include "platform/user/commctrl.h"

IMPLEMENT_DYNAMIC(CArticleOutlineWin, CArticleListTabWin)

BEGIN_MESSAGE_MAP(CArticleOutlineWin, CArticleListTabWin)
ON_WM_CREATE()
ON_NOTIFY(TVN_SELCHANGED, CArticleOutlineWin::kListId, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, CArticleOutlineWin::kListId, OnDblClk)
END_MESSAGE_MAP()

namespace {

struct MediaLook {
    char letter;
    int icon, code;
};
// Looked up by byte 4 of a media entry. A letter not listed here leaves icon and code at 0, and
// code 0 prints without an icon.
constexpr MediaLook kMediaLooks[] = {{'A', 4030, 199}, {'B', 4035, 202}, {'I', 4033, 204},
                                     {'M', 143, 200},  {'P', 4032, 201}, {'Q', 4035, 202},
                                     {'S', 187, 205},  {'V', 4031, 215}};

CString Title(const CStringArray* titles, int i) {
    return titles && i < titles->GetSize() ? titles->GetAt(i) : CString();
}

// An item line: four blanks, then the title without blanks around it.
CArticleOutlineWin::Line ItemLine(CArticleOutlineWin::Kind kind, int index, CString title, int icon,
                                  int code) {
    title.TrimLeft();
    title.TrimRight();
    // The list shows the indented title; the printout gets the plain one at level 2, where
    // CListPrint sets the indent itself.
    CArticleOutlineWin::Line line{kind, index, "    " + title, icon, FALSE, {title, code, 2}};
    return line;
}

} // namespace

CArticleOutlineWin::~CArticleOutlineWin() {
    // The list goes first, while the window that holds it still exists.
    m_pList.reset();
    DestroyWindow();
}

// Tables and media carry their place in the outline; headings carry none and fill the places left
// over, in section order. With three sections, a medium at place 1 and a table at place 3, the
// result is heading 0, medium, heading 1, table, heading 2. An article that is not loaded gives no
// lines.
std::vector<CArticleOutlineWin::Line> CArticleOutlineWin::BuildLines(CArticleDocument* pDoc) {
    std::vector<Line> lines;
    if (!pDoc || !pDoc->IsLoaded())
        return lines;
    const int S = pDoc->GetSectionCount();
    const int M = ArticleMediaItemCount(pDoc);
    const int T = pDoc->GetTableCount();
    const int P = pDoc->GetYear() >= 1998 ? pDoc->GetPopupCount() : 0;
    std::unique_ptr<CStringArray> sections(pDoc->GetSectionTitles());
    std::unique_ptr<CStringArray> captions(pDoc->GetMediaCaptions());
    std::unique_ptr<CStringArray> tables(pDoc->GetTableTitles());
    std::unique_ptr<CStringArray> popups(P > 0 ? pDoc->GetPopupTitles() : nullptr);
    const int popupAt = P > 0 ? pDoc->GetPopupInsertPosition() : -1;
    // Noted here and put back at the end, so the caller finds the same current table as before.
    const int savedTable = pDoc->GetCurrentTable();
    std::vector<bool> tablePlaced(static_cast<size_t>(T)), mediaPlaced(static_cast<size_t>(M));
    // Byte 7 of a table entry is compared with the place q. The lowest-numbered unplaced table
    // wins; findMedia does the same with byte 5.
    auto findTable = [&](int q) {
        for (int t = 0; t < T; ++t)
            if (const BYTE* e = pDoc->GetTableEntry(t, TRUE); e && e[7] == q && !tablePlaced[t])
                return t;
        return -1;
    };
    auto findMedia = [&](int q) {
        for (int m = 0; m < M; ++m)
            if (const BYTE* e = pDoc->GetMediaEntry(m); e && e[5] == q && !mediaPlaced[m])
                return m;
        return -1;
    };
    auto mediaLine = [&](int m) {
        const BYTE* e = pDoc->GetMediaEntry(m);
        int icon = 0, code = 0;
        for (const MediaLook& look : kMediaLooks)
            if (e && e[4] == static_cast<BYTE>(look.letter))
                icon = look.icon, code = look.code;
        return ItemLine(kMedia, m, Title(captions.get(), m), icon, code);
    };
    // One slot for each line to come. Tables and media take at most T + M of the slots outside the
    // pop-ups, so at least S remain and no heading is lost; only tables, media and pop-ups can be
    // left for the loops below.
    const int N = S + M + T + P;
    int s = 0, p = 0;
    BOOL popupsPlaced = P == 0;
    for (int i = 0; i < N; ++i) {
        // The pop-ups go in as one block. With popupAt 2 and P 2, slot 2 adds both, the next i is
        // 4 and q resumes at 2, because the places of tables and media do not count pop-ups.
        if (!popupsPlaced && i == popupAt) {
            for (int k = 0; k < P; ++k)
                lines.push_back(ItemLine(kPopup, k, Title(popups.get(), k), 330, 330));
            popupsPlaced = TRUE;
            p = P;
            i += P - 1;
            continue;
        }
        const int q = i - p;
        if (const int t = findTable(q); t >= 0) {
            tablePlaced[static_cast<size_t>(t)] = true;
            lines.push_back(ItemLine(kTable, t, Title(tables.get(), t), 4034, 203));
        } else if (const int m = findMedia(q); m >= 0) {
            mediaPlaced[static_cast<size_t>(m)] = true;
            lines.push_back(mediaLine(m));
        } else if (s < S) {
            CString title = Title(sections.get(), s);
            title.TrimRight();
            // Leading blanks give the level: four or more make 2, two or three make 1, fewer make
            // 0. So only the right end may be trimmed before this test.
            const int level = title.Left(4) == "    " ? 2 : title.Left(2) == "  " ? 1 : 0;
            CString plain = title;
            plain.TrimLeft();
            lines.push_back({kHeading, s, title, 0, level == 0, {plain, 0, level}});
            ++s;
        }
    }
    // Items whose places the record gives twice, or past the end, still show.
    for (int t = 0; t < T; ++t)
        if (!tablePlaced[static_cast<size_t>(t)])
            lines.push_back(ItemLine(kTable, t, Title(tables.get(), t), 4034, 203));
    for (int m = 0; m < M; ++m)
        if (!mediaPlaced[static_cast<size_t>(m)])
            lines.push_back(mediaLine(m));
    if (!popupsPlaced)
        for (int k = 0; k < P; ++k)
            lines.push_back(ItemLine(kPopup, k, Title(popups.get(), k), 330, 330));
    pDoc->SetCurrentTable(savedTable);
    return lines;
}

int CArticleOutlineWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CArticleListTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A double click opens the line, so the tree must not expand it as well.
    m_pList->SetExpandOnDblClk(FALSE);
    return 0;
}

void CArticleOutlineWin::Fill(CArticleDocument* pDoc) {
    m_lines = BuildLines(pDoc);
    m_items.clear();
    // A mark left over from the previous outline would swallow the first selection in the new one.
    m_bOwnSelection = FALSE;
    if (!m_pList || !m_pList->m_hWnd)
        return;
    // m_items is already empty, so a selection change reported while the old items go matches no
    // line and is dropped.
    m_pList->DeleteAllItems();
    // One repaint and one scroll-bar update for the whole outline.
    m_pList->SetRedraw(FALSE);
    m_items.reserve(m_lines.size());
    for (const Line& line : m_lines) {
        TV_INSERTSTRUCT insert{};
        insert.hParent = TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(line.text));
        insert.item.iImage = line.icon;
        insert.item.lParam = static_cast<LPARAM>(ItemData(line));
        insert.item.state = line.bold ? TVIS_BOLD : 0;
        insert.item.stateMask = TVIS_BOLD;
        m_items.push_back(m_pList->InsertItem(&insert));
    }
    m_pList->SetRedraw(TRUE);
}

void CArticleOutlineWin::SelectSection(int nSection) {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != kHeading || m_lines[i].index != nSection)
            continue;
        if (!m_pList || !m_pList->m_hWnd || i >= m_items.size())
            return;
        // The list reports a selection when it paints a newly selected line.
        if (m_pList->GetCurrentLine() != static_cast<int>(i)) {
            // Set only when the selection will really move: otherwise no notification would come
            // to clear the mark, and the user's next choice would be ignored.
            m_bOwnSelection = TRUE;
            m_pList->SelectItem(m_items[i]);
        }
        return;
    }
}

// Unlike SelectSection this leaves the mark alone, so the article window is told as if the user
// had chosen the line.
void CArticleOutlineWin::SelectLine(int nLine) {
    if (m_pList && nLine >= 0 && nLine < static_cast<int>(m_items.size()))
        m_pList->SelectItem(m_items[static_cast<size_t>(nLine)]);
}

int CArticleOutlineWin::LineOf(NMHDR* pNotify) const {
    auto* nm = reinterpret_cast<NM_TREEVIEW*>(pNotify);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == nm->itemNew.hItem)
            return static_cast<int>(i);
    return -1;
}

void CArticleOutlineWin::OnSelChanged(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    if (m_bOwnSelection) {
        m_bOwnSelection = FALSE;
        return;
    }
    const int n = LineOf(pNotify);
    CArticleDocument* doc = Document();
    if (n < 0 || !GetParent())
        return;
    const Line& line = m_lines[static_cast<size_t>(n)];
    WPARAM code = 0;
    switch (line.kind) {
    case kHeading:
        code = 0;
        break;
    case kTable:
        code = 3;
        break;
    case kPopup:
        code = 5;
        break;
    case kMedia:
        // A sound is reported as 4 and other media as 1; without a document the medium goes out as
        // 1.
        code = doc && IsSoundRin(doc->GetMediaRin(line.index)) ? 4 : 1;
        break;
    }
    GetParent()->PostMessage(WM_OV_PANE_ITEM, code, line.index);
}

void CArticleOutlineWin::OnDblClk(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    OpenLine(LineOf(pNotify));
}

void CArticleOutlineWin::OpenLine(int nLine) {
    CWnd* parent = GetParent();
    CArticleDocument* doc = Document();
    if (nLine < 0 || nLine >= static_cast<int>(m_lines.size()) || !parent || !doc)
        return;
    const Line& line = m_lines[static_cast<size_t>(nLine)];
    switch (line.kind) {
    case kTable:
        parent->PostMessage(WM_OV_PANE_TABLE, 0, line.index);
        return;
    case kPopup:
        parent->PostMessage(WM_OV_PANE_POPUP, 0, line.index);
        return;
    case kHeading:
        return;
    case kMedia:
        break;
    }
    const long rin = doc->GetMediaRin(line.index);
    if (IsSoundRin(rin)) {
        // Sent rather than posted, so the window has dealt with the item before the request for
        // the sound is queued.
        parent->SendMessage(WM_OV_PANE_ITEM, 4, line.index);
        parent->PostMessage(WM_OV_PANE_SOUND, 0, rin);
        return;
    }
    CReference* ref = nullptr;
    try {
        ref = CReferenceFactory().CreateReference(rin, line.print.text, 0);
    } catch (CException* e) {
        e->Delete(); // a number that makes no reference opens nothing
    }
    if (ref)
        OpenArticleItem(this, ref, doc, FALSE);
}

void CArticleOutlineWin::Print() {
    std::vector<ListPrintEntry> entries;
    for (const Line& line : m_lines)
        entries.push_back(line.print);
    const CString title = m_lines.empty() ? CString() : m_lines.front().print.text;
    CListPrint(CListPrint::kOutline, entries, title)
        .Print(this, "Orvalen Multimedia Encyclopedia Article Outline");
}
