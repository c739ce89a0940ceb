/*
 * Shows the related articles as a tree of two levels and opens the link that is double-clicked.
 * BuildLines makes one line for each related entry, and Fill inserts them in the same order, so a
 * line's number also finds its handle in m_items. OpenLine turns a link line into a reference and
 * hands it to the top-level frame. Print uses the lines and the title that Fill stored, so Fill
 * has to run first.
 */
#include "articles/panes/ArticleRelatedWin.h"

#include <memory>

#include "articles/document/ArticleDocument.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/mainwin/Messages.h"
#include "platform/user/commctrl.h"

IMPLEMENT_DYNAMIC(CArticleRelatedWin, CArticleListTabWin)

BEGIN_MESSAGE_MAP(CArticleRelatedWin, CArticleListTabWin)
ON_NOTIFY(NM_DBLCLK, CArticleRelatedWin::kListId, OnDblClk)
END_MESSAGE_MAP()

namespace {

constexpr int kLinkIcon = 323, kHeadingIcon = 138;
constexpr UINT kArticleWindowId = 8001;

} // namespace

CArticleRelatedWin::~CArticleRelatedWin() {
    m_pList.reset();
    DestroyWindow();
}

// Entries (level, kind) of (0,1), (1,0), (1,0), (0,0) give a bold group heading, links 0 and 1
// with parent 0, and link 2 with parent -1. Level 0 also makes CListPrint use its bold font, for
// links as well as headings.
std::vector<CArticleRelatedWin::Line> CArticleRelatedWin::BuildLines(CArticleDocument* pDoc) {
    std::vector<Line> lines;
    if (!pDoc || !pDoc->IsLoaded())
        return lines;
    const int count = pDoc->GetRelatedCount();
    std::unique_ptr<CStringArray> texts(pDoc->GetRelatedTexts());
    // A null entry, or one past the end, reads as level 0 and kind 0, which is a top-level link.
    auto entry = [&](int i) -> std::pair<int, int> {
        const BYTE* e = i < count ? pDoc->GetRelatedEntry(i) : nullptr;
        return e ? std::make_pair(int(e[4]), int(e[5])) : std::make_pair(0, 0);
    };
    int links = 0, top = -1;
    for (int i = 0; i < count; ++i) {
        CString text = texts && i < texts->GetSize() ? texts->GetAt(i) : CString();
        text.TrimLeft();
        text.TrimRight();
        const auto [level, kind] = entry(i);
        // An indented entry with no top-level line before it has nothing to stand under and
        // becomes top-level itself.
        const BOOL indented = level != 0 && top >= 0;
        const BOOL heading = kind != 0;
        Line line{kLink,     0,     indented ? top : -1,        text,
                  kLinkIcon, FALSE, {text, 0, indented ? 1 : 0}};
        if (!heading) {
            // Links are numbered apart from headings, because OpenLine uses this number as the
            // index into GetRelatedLinkTexts.
            line.index = links++;
        } else if (!indented) {
            // A heading with indented entries after it groups them.
            const BOOL group = i + 1 < count && entry(i + 1).first != 0;
            line.kind = group ? kGroupHeading : kPlainHeading;
            line.index = i;
            line.bold = group;
            line.icon = group ? kHeadingIcon : kLinkIcon;
        } else {
            line.kind = kPlainHeading;
            line.index = i;
            line.icon = 0;
        }
        // Remembers the line number, not the entry's text or kind, so later indented entries may
        // stand under a link as well as under a heading.
        if (!indented)
            top = static_cast<int>(lines.size());
        lines.push_back(line);
    }
    return lines;
}

void CArticleRelatedWin::Fill(CArticleDocument* pDoc) {
    m_lines = BuildLines(pDoc);
    m_items.clear();
    std::unique_ptr<CStringArray> sections(pDoc && pDoc->IsLoaded() ? pDoc->GetSectionTitles()
                                                                    : nullptr);
    // The first section title heads the printout. It is set before the check for the list, so it
    // is there even when no tree can be filled.
    m_strTitle = sections && sections->GetSize() > 0 ? sections->GetAt(0) : CString();
    m_strTitle.TrimLeft();
    if (!m_pList || !m_pList->m_hWnd)
        return;
    m_pList->DeleteAllItems();
    for (const Line& line : m_lines) {
        TV_INSERTSTRUCT insert{};
        // A parent line comes before the lines under it, so its handle is already in m_items.
        insert.hParent = line.parent >= 0 ? m_items[static_cast<size_t>(line.parent)] : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE;
        insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(line.text));
        insert.item.iImage = line.icon;
        insert.item.lParam = static_cast<LPARAM>((DWORD(line.kind) << 16) | WORD(line.index));
        insert.item.state = line.bold ? TVIS_BOLD : 0;
        insert.item.stateMask = TVIS_BOLD;
        m_items.push_back(m_pList->InsertItem(&insert));
    }
}

void CArticleRelatedWin::OnDblClk(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    auto* nm = reinterpret_cast<NM_TREEVIEW*>(pNotify);
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] == nm->itemNew.hItem) {
            OpenLine(static_cast<int>(i));
            return;
        }
}

void CArticleRelatedWin::OpenLine(int nLine) {
    CArticleDocument* doc = Document();
    if (!doc || nLine < 0 || nLine >= static_cast<int>(m_lines.size()))
        return;
    const Line& line = m_lines[static_cast<size_t>(nLine)];
    if (line.kind != kLink)
        return;
    std::unique_ptr<CStringArray> links(doc->GetRelatedLinkTexts());
    // The link texts are fetched afresh from the document, so the stored number is checked against
    // their count.
    if (!links || line.index >= links->GetSize())
        return;
    CReference* ref = nullptr;
    try {
        ref = CReferenceFactory().CreateReferenceFromLink(links->GetAt(line.index));
    } catch (CException* e) {
        e->Delete(); // a link that names nothing opens nothing
    }
    if (!ref)
        return;
    ref->SetTitle(line.text);
    // The frame owns the reference from here on, whatever becomes of it.
    if (CWnd* frame = GetTopLevelParent())
        frame->SendMessage(WM_OV_OPEN_REFERENCE, kArticleWindowId, reinterpret_cast<LPARAM>(ref));
    else
        delete ref;
}

void CArticleRelatedWin::Print() {
    std::vector<ListPrintEntry> entries;
    for (const Line& line : m_lines)
        entries.push_back(line.print);
    CListPrint(CListPrint::kRelated, entries, m_strTitle)
        .Print(this, "Orvalen Multimedia Encyclopedia Related Articles");
}
