// CArticleTextPane: the link anchors, the pointer over links and items,
// following links, the mouse buttons and keys, dropping dragged words on the
// dictionary or the search tab, and the focus.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "articles/data/RecordBytes.h"
#include "articles/document/ArticleMediaOpen.h"
#include "articles/textpane/ArticleTextPane.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/ReferenceFactory.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"

using ov::articles::ReadDword;
using ov::articles::ReadWord;

namespace {
// PaneCursor loads these ids as resources and compares against them to choose the system pointer
// that stands in.
const int kHandCursor = 262, kTimelineCursor = 257, kHighlighterCursor = 258;

// The prefix is matched without regard to case, so "ES:12" counts as well. BuildLinkAnchors and
// FollowLink both treat a text without it as an article link.
bool IsTimelineLink(const CString& t) {
    return t.GetLength() >= 3 && t.Left(3).CompareNoCase("es:") == 0;
}
} // namespace

// Flattens the document's link table into m_anchors and returns TRUE if at least one anchor came
// out. A link entry is three words: index of the target text, number of occurrences, and index of
// the first position. The count is zeroed first, so a pane without a document or links is left
// with no anchors.
BOOL CArticleTextPane::BuildLinkAnchors() {
    m_nAnchorCount = 0;
    CArticleDocument* doc = Document();
    const int n = doc ? doc->GetLinkCount() : 0;
    if (n == 0)
        return FALSE;
    // The returned array is owned here and freed on leaving. If it is null, or a target index lies
    // past its end, the link text is taken as empty.
    std::unique_ptr<CStringArray> texts(doc->GetLinkTexts());
    int k = 0;
    int lastSection = -1;
    for (int i = 0; i < n && lastSection <= 199; ++i) {
        const BYTE* entry = doc->GetLinkEntry(i);
        const int target = ReadWord(entry);
        const int occurrences = ReadWord(entry + 2);
        const int first = ReadWord(entry + 4);
        const CString t = texts && target < texts->GetSize() ? texts->GetAt(target) : CString();
        for (int j = 0; j < occurrences; ++j) {
            const BYTE* position = doc->GetLinkPosition(first + j);
            // Beyond the table the occurrences are dropped, and so is the count.
            if (!position || k >= kMaxAnchors)
                continue;
            CTextLocation at;
            at.SetPacked(ReadDword(position));
            TextLinkAnchor& a = m_anchors[static_cast<size_t>(k++)];
            a.section = at.GetSection();
            a.start = at.GetOffset();
            a.length = at.GetLength();
            a.targetIndex = static_cast<WORD>(target);
            // The target number starts at the sixth character: "abcde123" gives 123, and atol
            // stops at the first character that is not a digit. A text of four or five characters
            // has nothing there and gets 0.
            if (t.GetLength() > 3) {
                if (!IsTimelineLink(t)) {
                    a.kind = kArticleLink;
                    a.targetRin = t.GetLength() > 5 ? std::atol(static_cast<LPCTSTR>(t) + 5) : 0;
                } else {
                    a.kind = kTimelineLink;
                }
            }
        }
        // Looks one position past this entry's own to learn which section comes next. With first
        // 10 and 3 occurrences, positions 10 to 12 are read above and 13 is examined here; a low
        // byte of 200 or more ends the outer loop. Without such a position the old value stays.
        if (const BYTE* next = doc->GetLinkPosition(first + occurrences))
            lastSection = static_cast<int>(ReadDword(next) & 0xFF);
    }
    m_nAnchorCount = k;
    return k > 0;
}

// Returns an index into m_anchors, not the number of the rectangle, so two rectangles can lead to
// the same anchor. Borders are excluded: with left 10 and right 20, x hits from 11 to 19. The
// first match wins, and -1 means no link.
int CArticleTextPane::HitTestLinkArea(int x, int y) const {
    for (int i = 0; i < m_nHotAreaCount; ++i) {
        const CRect& r = m_hotAreas[static_cast<size_t>(i)];
        if (r.left < x && x < r.right && r.top < y && y < r.bottom)
            return m_hotAnchors[static_cast<size_t>(i)];
    }
    return -1;
}

// Gives the extent of the first article link met by a stretch of text. An anchor with start 100
// and length 5 covers offsets 100 to 104, so an empty stretch at 104 finds it and one at 105 does
// not. Both outputs are zero whenever FALSE is returned.
BOOL CArticleTextPane::FindLinkAt(int nSection, long nOffset, long nLength, long* pStart,
                                  long* pLength) const {
    *pStart = *pLength = 0;
    for (int i = 0; i < m_nAnchorCount; ++i) {
        const TextLinkAnchor& a = m_anchors[static_cast<size_t>(i)];
        if (a.section != nSection || nOffset + nLength < a.start ||
            nOffset > a.start + a.length - 1)
            continue;
        // A timeline link ends the search at once; later anchors are not tried.
        if (a.kind == kTimelineLink)
            return FALSE;
        *pStart = a.start;
        *pLength = a.length;
        return TRUE;
    }
    return FALSE;
}

int CArticleTextPane::GetItemTitleWidth(int nLine) {
    CArticleDocument* doc = Document();
    if (!doc || nLine < 0 || nLine >= m_nLineCount)
        return 0;
    const TextLineRecord& r = GetLine(nLine);
    // On an item line the record's offset holds the item's index in the document, not a place in
    // the text.
    const int item = static_cast<int>(r.offset);
    const char* title = r.kind == kSoundItemLine   ? doc->GetMediaCaption(item)
                        : r.kind == kTableItemLine ? doc->GetTableTitle(item)
                        : r.kind == kPopupItemLine ? doc->GetPopupTitle(item)
                                                   : nullptr;
    if (!title)
        return 0;
    CClientDC dc(this);
    CFont* old = dc.SelectObject(m_pFonts[0]);
    const int width = TextExtent(&dc, title, static_cast<int>(std::strlen(title)));
    // The old font must go back before dc is destroyed, since a device context should not be
    // released with a borrowed font still selected.
    dc.SelectObject(old);
    return width;
}

BOOL CArticleTextPane::HitTestItemLine(int x, int y) {
    CRect client;
    GetClientRect(&client);
    // Whole lines only; a line partly cut off at the bottom is not counted. The line height must
    // already be set, because it is the divisor.
    const int visible = client.Height() / m_nLineHeight;
    for (int line = m_nTopLine; line < m_nTopLine + visible && line < m_nLineCount; ++line) {
        if (!GetLine(line).IsItem())
            continue;
        const int top = (line - m_nTopLine) * m_nLineHeight;
        // The 32 pixels are added to the title's width, so an item without a title can still be
        // hit at x 1 to 31.
        const int right = GetItemTitleWidth(line) + 32;
        if (0 < x && x < right && top < y && y < top + 17)
            return TRUE;
    }
    return FALSE;
}

// Looks in the resolution library first, then in the program itself. Cursors from LoadCursor are
// shared, so callers must not destroy them.
HCURSOR CArticleTextPane::PaneCursor(int nId) {
    HCURSOR cursor = nullptr;
    if (HMODULE library = OVGetResolutionLibrary())
        cursor = ::LoadCursor(library, MAKEINTRESOURCE(nId));
    if (!cursor)
        cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(nId));
    // Without the picture the system's pointer of the same meaning stands in.
    if (!cursor)
        cursor = ::LoadCursor(nullptr, nId == kHandCursor       ? IDC_HAND
                                       : nId == kTimelineCursor ? IDC_APPSTARTING
                                                                : IDC_ARROW);
    return cursor;
}

void CArticleTextPane::TakeFocus() {
    if (CWnd::GetFocus() != this)
        SetFocus();
    // Asked for here as well because SetFocus is skipped when the pane already has the focus, and
    // then OnSetFocus does not run.
    if (IArticlePaneHost* host = Host(); host && !m_bInPaint)
        host->Refresh(TRUE);
}

// The window's title is drawn dark while the text has the focus.
void CArticleTextPane::OnSetFocus(CWnd* pOldWnd) {
    COVScrollWnd::OnSetFocus(pOldWnd);
    if (IArticlePaneHost* host = Host(); host && !m_bInPaint)
        host->Refresh(TRUE);
}

void CArticleTextPane::OnKillFocus(CWnd* pNewWnd) {
    COVScrollWnd::OnKillFocus(pNewWnd);
    if (IArticlePaneHost* host = Host(); host && !m_bInPaint)
        host->Refresh(TRUE);
}

BOOL CArticleTextPane::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    // Returning TRUE ends the cursor handling, so the base class cannot put its own pointer back.
    // Outside the client area, as over a scroll bar, the base class still decides.
    if (m_bHighlighterOn && nHitTest == HTCLIENT) {
        ::SetCursor(PaneCursor(kHighlighterCursor));
        return TRUE;
    }
    return COVScrollWnd::OnSetCursor(pWnd, nHitTest, message);
}

// With the button down this drags an icon, marks, selects or drags words; with it up it handles
// hovering. m_bMoved is set on every path because OnLButtonUp uses it to tell a click from a drag.
void CArticleTextPane::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bSoundPlaying || m_nLineCount == 0) {
        m_bMoved = 1;
        return;
    }
    const bool down = (nFlags & MK_LBUTTON) != 0;
    if (down && m_nDraggedIcon >= 0) {
        m_bMoved = 1;
        DragStickyIcon(point.x, point.y);
        return;
    }
    // A selection starts on the first move, not on the press, so a plain click selects nothing. It
    // starts from the pressed point, so text crossed before this message is included; after a
    // release m_ptPressed is (-1, -1) and the current point is used.
    if (down && !m_sel.selecting && !m_bHighlighterOn && !m_bDragging && m_nDraggedIcon < 0) {
        const CPoint from = m_ptPressed.x >= 0 ? m_ptPressed : point;
        StartWordSelection(from.x, from.y);
    }
    m_bMoved = 1;
    if (m_bBusy)
        return;
    // Returns even when no mark is in progress, which keeps the highlighter from selecting or
    // dragging text.
    if (down && m_bHighlighterOn) {
        if (m_bMarking)
            ExtendHighlight(point.x, point.y);
        return;
    }
    if (down) {
        if (m_sel.selecting) {
            // Reached when no selection is under way: a pointer inside the selected words begins
            // carrying them. The capture lets the release arrive here even when it happens over
            // another window, which DropWords depends on.
            ExtendSelection(point.x, point.y);
        } else if (!m_bDragging && m_nDraggedIcon < 0 && IsPointInSelection(point.x, point.y)) {
            SetCapture();
            m_bDragging = 1;
            ::SetCursor(::LoadCursor(nullptr, IDC_UPARROW));
        }
        return;
    }
    const int anchor = HitTestLinkArea(point.x, point.y);
    const CRect& lead = m_rcLeadPicture;
    const bool onLead =
        lead.left < point.x && point.x < lead.right && lead.top < point.y && point.y < lead.bottom;
    // With the highlighter on, links do not react, but the lead picture and item lines still do.
    const bool on = point.y >= 1 && ((anchor >= 0 && !m_bHighlighterOn) || onLead ||
                                     HitTestItemLine(point.x, point.y));
    if (!on) {
        if (CWnd::GetCapture() == this)
            ReleaseCapture();
        // The flag limits the clearing message to the first move after a preview, rather than
        // sending one for each move over plain text.
        if (s_bStatusPreviewShown) {
            PostStatus(nullptr);
            s_bStatusPreviewShown = FALSE;
        }
        return;
    }
    // The capture keeps moves coming after the pointer has left the pane, so the branch above can
    // release it and clear the status preview.
    SetCapture();
    if (anchor < 0 || m_bHighlighterOn) {
        ::SetCursor(PaneCursor(kHandCursor));
    } else if (anchor >= m_nAnchorCount) {
        ReleaseCapture();
    } else if (m_anchors[static_cast<size_t>(anchor)].kind == kArticleLink) {
        CString first;
        if (IThumbnailFactory* f = Neighbours().thumbnails)
            f->GetFirstLine(m_anchors[static_cast<size_t>(anchor)].targetRin, first);
        // The string is allocated for PostStatus and not deleted here. It is empty when there is
        // no thumbnail factory to supply a first line.
        PostStatus(new CString(first));
        s_bStatusPreviewShown = TRUE;
        ::SetCursor(PaneCursor(kHandCursor));
    } else {
        ::SetCursor(PaneCursor(kTimelineCursor));
    }
}

// Posts a request to the top-level window instead of opening anything directly. nAnchor must not
// be negative, because only the upper bound is checked here; OnLButtonDown tests for that before
// calling.
void CArticleTextPane::FollowLink(int nAnchor) {
    CArticleDocument* doc = Document();
    if (!doc || nAnchor >= m_nAnchorCount)
        return;
    std::unique_ptr<CStringArray> texts(doc->GetLinkTexts());
    const int index = m_anchors[static_cast<size_t>(nAnchor)].targetIndex;
    const CString t = texts && index < texts->GetSize() ? texts->GetAt(index) : CString();
    CWnd* frame = GetTopLevelParent();
    if (IsTimelineLink(t)) {
        // The string travels as a raw pointer in the message. Once posted it is no longer this
        // method's to free; if posting fails, nobody will receive it and it is deleted here.
        auto* key = new CString(t);
        if (!frame || !frame->PostMessage(WM_OV_OPEN_TIMELINE_ITEM, kTimelineWindowId,
                                          reinterpret_cast<LPARAM>(key)))
            delete key;
        return;
    }
    // Blocks further clicks while the article request is pending. Both failure paths below must
    // reset it, or the pane would go on ignoring the mouse buttons. Timeline links return earlier
    // and do not set it.
    m_bBusy = 1;
    CReference* ref = nullptr;
    try {
        ref = CReferenceFactory().CreateReferenceFromLink(t);
    } catch (CException* e) {
        // Not a link this program can open: nothing is posted, and the pane
        // takes clicks again.
        e->Delete();
        m_bBusy = 0;
        return;
    }
    if (!frame || !frame->PostMessage(WM_OV_OPEN_REFERENCE, kArticleWindowId,
                                      reinterpret_cast<LPARAM>(ref))) {
        delete ref;
        m_bBusy = 0;
        return;
    }
    // Behind the open request in the queue: when it arrives and no article
    // has been started, the frame dropped the request.
    PostMessage(WM_OV_LINK_HANDLED, m_nArticleGeneration, 0);
}

// The message carries a CReference whose ownership passes to OpenMedia.
LRESULT CArticleTextPane::OnThumbnailPressed(WPARAM, LPARAM lParam) {
    OpenMedia(reinterpret_cast<CReference*>(lParam));
    return 1;
}

// Takes ownership of pRef, accepts null, and switches the highlighter off before handing the
// reference on to OpenArticleItem.
BOOL CArticleTextPane::OpenMedia(CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef);
    if (!ref)
        return TRUE;
    if (m_bHighlighterOn)
        ToggleHighlighter();
    OpenArticleItem(this, ref.release(), Document(), FALSE);
    return TRUE;
}

// The message carries the generation current when the link was followed. If it was posted with 7
// and the pane is still at 7, no article has started and clicks are allowed again; if the pane is
// at 8, the message is out of date and changes nothing.
LRESULT CArticleTextPane::OnLinkHandled(WPARAM wParam, LPARAM) {
    if (m_bBusy && static_cast<unsigned>(wParam) == m_nArticleGeneration)
        m_bBusy = 0;
    return 0;
}

// The order of the tests decides who gets the press: busy state, playing sound, sticky icon, link,
// lead picture, item line, and last the highlighter. The pressed point is stored before any of
// them, since OnMouseMove starts selections from it.
void CArticleTextPane::OnLButtonDown(UINT, CPoint point) {
    m_bMoved = 0;
    m_ptPressed = point;
    TakeFocus();
    if (m_bBusy)
        return;
    // A press during playback does nothing but stop the sound, even over a link.
    if (m_bSoundPlaying) {
        StopSound();
        return;
    }
    StopSound();
    // This only prepares for carrying the words; m_bDragging is set by OnMouseMove, so a click
    // without movement remains a click.
    if (IsPointInSelection(point.x, point.y)) {
        SetCapture();
        ::SetCursor(::LoadCursor(nullptr, IDC_UPARROW));
    }
    m_bDragging = 0;
    // An index of 0 or more stays in m_nDraggedIcon for the moves and the release that follow.
    m_nDraggedIcon = HitTestStickyIcon(point.x, point.y);
    if (m_nDraggedIcon >= 0) {
        SetCapture();
        return;
    }
    const int anchor = HitTestLinkArea(point.x, point.y);
    if (anchor >= 0 && !m_bHighlighterOn) {
        FollowLink(anchor);
        return;
    }
    const CRect& lead = m_rcLeadPicture;
    if (lead.left < point.x && point.x < lead.right && lead.top < point.y &&
        point.y < lead.bottom) {
        // Stays null when the factory throws, and the press is then used up without opening
        // anything.
        std::unique_ptr<CReference> ref;
        try {
            ref.reset(CReferenceFactory().CreateReference(m_nLeadPicture, "", 0));
        } catch (CException* e) {
            e->Delete(); // a number that makes no reference opens nothing
        }
        if (ref)
            OpenMedia(ref.release());
        return;
    }
    // The same geometry as in HitTestItemLine, repeated because the line itself is needed here.
    // The two must be changed together, or the hand pointer would appear where a press does
    // nothing.
    CRect client;
    GetClientRect(&client);
    const int visible = client.Height() / m_nLineHeight;
    for (int line = m_nTopLine; line < m_nTopLine + visible && line < m_nLineCount; ++line) {
        const TextLineRecord& r = GetLine(line);
        if (!r.IsItem())
            continue;
        const int top = (line - m_nTopLine) * m_nLineHeight;
        const int right = GetItemTitleWidth(line) + 32;
        if (!(0 < point.x && point.x < right && top < point.y && point.y < top + 17))
            continue;
        if (r.kind == kTableItemLine)
            GetParent()->PostMessage(WM_OV_PANE_TABLE, 0, static_cast<LPARAM>(r.offset));
        else if (r.kind == kSoundItemLine && Document())
            PlaySound(Document()->GetMediaRin(static_cast<int>(r.offset)), line - m_nTopLine);
        else if (r.kind == kPopupItemLine)
            ShowPopupPicture(static_cast<int>(r.offset));
        return;
    }
    TakeFocus();
    if (m_bHighlighterOn)
        StartHighlight(point.x, point.y);
}

// Finishes whatever the press and the moves began. The pressed point is cleared even when the pane
// is busy, so a later move cannot start a selection from an old press.
void CArticleTextPane::OnLButtonUp(UINT, CPoint point) {
    m_ptPressed = CPoint(-1, -1);
    if (m_bBusy)
        return;
    if (m_nDraggedIcon >= 0) {
        DropStickyIcon(point.x, point.y);
        return;
    }
    if (m_bHighlighterOn && m_bMarking) {
        if (m_bHighlightInsideMark)
            EraseHighlight();
        else
            AddHighlight();
        if (CWnd::GetCapture() == this)
            ReleaseCapture();
        return;
    }
    // Nothing was in progress. A click that did not move clears the selection, inside it or
    // outside; a release inside it after movement starts a new word selection at that point.
    if (!m_sel.selecting && !m_bDragging && !m_bHighlighterOn) {
        if (!IsPointInSelection(point.x, point.y)) {
            if (m_bSelectionExists && !m_bMoved)
                ClearSelection();
        } else if (!m_bMoved) {
            ClearSelection();
        } else {
            m_sel.anchorSection = -1;
            StartWordSelection(point.x, point.y);
        }
    } else if (m_bDragging && !m_bHighlighterOn) {
        m_bDragging = 0;
        // WindowFromPoint in DropWords works in screen coordinates, while the mouse message gives
        // client ones.
        CPoint screen = point;
        ClientToScreen(&screen);
        DropWords(screen);
    }
    m_sel.selecting = FALSE;
    if (CWnd::GetCapture() == this)
        ReleaseCapture();
}

// Tab button 1 or the dictionary's own window takes the words as a look-up, button 2 or a search
// control as a query. The windows are tested only when no tab button was hit (-1), so any other
// button takes nothing and the selection stays.
void CArticleTextPane::DropWords(CPoint ptScreen) {
    CWnd* target = CWnd::WindowFromPoint(ptScreen);
    if (!target)
        return;
    const HWND hwnd = target->GetSafeHwnd();
    const TextPaneNeighbours nb = Neighbours();
    const int button = nb.toolbar ? nb.toolbar->HitTestTabButton(hwnd) : -1;
    if (nb.dictionary && (button == 1 || (button == -1 && nb.dictionary->IsOwnWindow(hwnd)))) {
        std::unique_ptr<CString> text(GetSelectedText(40));
        if (text && !text->IsEmpty())
            nb.dictionary->LookUpWord(*text);
        ClearSelection();
        return;
    }
    if (nb.search && (button == 2 || (button == -1 && nb.search->IsSearchControl(hwnd)))) {
        std::unique_ptr<CString> text(GetSelectedText(40));
        // Unlike LookUpWord, which is given the string by reference, ShowQuery receives the
        // released pointer, so it is not freed here.
        if (text && !text->IsEmpty())
            nb.search->ShowQuery(text.release());
        ClearSelection();
    }
}

// Selects at the point and looks the text up at once. Without a dictionary the selection is still
// made.
void CArticleTextPane::OnLButtonDblClk(UINT, CPoint point) {
    if (m_bHighlighterOn || m_bBusy)
        return;
    StartWordSelection(point.x, point.y);
    if (IDictionaryLookUp* dictionary = Neighbours().dictionary) {
        std::unique_ptr<CString> text(GetSelectedText(40));
        if (text && !text->IsEmpty())
            dictionary->LookUpWord(*text);
    }
}

void CArticleTextPane::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // GetKeyState sets the high bit while the key is down, which makes its signed result negative.
    if (::GetKeyState(VK_CONTROL) < 0) {
        if (nChar == 'A')
            ToggleSelectAll();
        else if (nChar == 'C') {
            if (IArticlePaneHost* host = Host())
                host->CopySelection();
        } else if (nChar == 'N')
            FindNext();
        else
            COVScrollWnd::OnKeyDown(nChar, nRepCnt, nFlags);
    }
    // The keys are turned into scroll bar codes, so keyboard and scroll bar share one scrolling
    // path.
    switch (nChar) {
    case VK_PRIOR:
        OnVScroll(SB_PAGEUP, 0, nullptr);
        break;
    case VK_NEXT:
        OnVScroll(SB_PAGEDOWN, 0, nullptr);
        break;
    case VK_END:
        // The position is in pixels, not lines: 200 lines of height 16 give 3200, the full height
        // of the text.
        OnVScroll(SB_THUMBPOSITION, static_cast<UINT>(m_nLineCount * m_nLineHeight), nullptr);
        break;
    case VK_HOME:
        OnVScroll(SB_THUMBPOSITION, 0, nullptr);
        break;
    case VK_UP:
        OnVScroll(SB_LINEUP, 0, nullptr);
        break;
    case VK_DOWN:
        OnVScroll(SB_LINEDOWN, 0, nullptr);
        break;
    default:
        break;
    }
}
