/*
 * Shows a reference list as a tree and owns that list from then on. SetReferenceList turns the
 * flat run of references with outline levels into headings with children, and stores in each item
 * a pointer to its reference. SelectFirstArticle and the double-click read those pointers back, so
 * the list has to live as long as the items do. A double-click sends the reference to the parent
 * window, while key messages are kept from the list box.
 */
#include "ui/lists/OVRefListBox.h"
#include "core/mainwin/Messages.h"

IMPLEMENT_DYNCREATE(COVRefListBox, COVListWindow)

BEGIN_MESSAGE_MAP(COVRefListBox, COVListWindow)
ON_WM_CREATE()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

COVRefListBox::~COVRefListBox() {
    // The tree's values point into the list: the window and its tree go first.
    DestroyWindow();
    DeleteAllItems();
    delete m_pList;
    m_pList = nullptr;
}

int COVRefListBox::IconForMediaType(DWORD dwMediaType) {
    switch (dwMediaType) {
    case OV_MEDIA_ANIMATION:
        return 4030;
    case OV_MEDIA_VIDEO:
        return 4031;
    case OV_MEDIA_PICTURE:
        return 4032;
    case OV_MEDIA_PICTURE_SOUND:
        return 187;
    case OV_MEDIA_SIMULATION:
        return 4033;
    case OV_MEDIA_MAP:
        return 143;
    case OV_MEDIA_VR:
    case OV_MEDIA_BUBBLE:
        return 4035;
    default:
        // SetReferenceList also tests for this 0: an entry at level 3 without a media icon gets
        // the bullet.
        return 0;
    }
}

int COVRefListBox::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    return COVListWindow::OnCreate(lpCreateStruct) == -1 ? -1 : 0;
}

BOOL COVRefListBox::SetReferenceList(CReferenceList* pList) {
    // The items go before the list that their data points into. The old list is then deleted, so
    // the list passed in must not be the one already held.
    DeleteAllItems();
    delete m_pList;
    m_pList = pList;
    if (!m_pList)
        return TRUE;
    HTREEITEM parent = TVI_ROOT;
    int previousLevel = 0;
    for (CReference* ref = m_pList->GetFirst(); ref; ref = m_pList->GetNext()) {
        const int level = ref->GetOutlineLevel();
        // Null makes InsertItem use the top level, and it tells the code after the insertion that
        // a new heading may become the parent. Entries before the first heading go in under
        // TVI_ROOT.
        if (level == 0)
            parent = nullptr;
        const int icon = IconForMediaType(ref->GetMediaType());
        TV_INSERTSTRUCT ins{};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_LAST;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        ins.item.iImage = ins.item.iSelectedImage = icon;
        if (level == 0) {
            ins.item.mask |= TVIF_STATE | TVIF_CHILDREN;
            ins.item.state = ins.item.stateMask = TVIS_BOLD;
            ins.item.cChildren = 1;
            ins.item.iImage = IconHeading;
        } else if (level == 2) {
            ins.item.mask |= TVIF_STATE;
            ins.item.state = ins.item.stateMask = TVIS_BOLD;
        } else if (level == 3 && (ref->GetKind() == CReference::kindTopic || icon == 0)) {
            ins.item.iImage = IconBullet;
        }
        // The whole title, and the media description after it.
        CString text = ref->GetTitle();
        if (ref->HasMediaDescription())
            text += ref->GetMediaDescription();
        // The item points into text, which has to stay alive and unchanged until InsertItem
        // returns.
        ins.item.pszText = const_cast<LPSTR>(static_cast<LPCTSTR>(text));
        const HTREEITEM item = InsertItem(&ins);
        SetItemData(item, reinterpret_cast<DWORD_PTR>(ref));
        // Levels 0, 2, 3, 0 give a heading with two children side by side, then a second heading.
        // Only an entry deeper than 3 whose level differs from the one before takes over as parent
        // of what follows.
        if (parent == nullptr) {
            if (level == 0)
                parent = item;
        } else if (level != previousLevel && level > 3) {
            parent = item;
        }
        previousLevel = level;
    }
    return TRUE;
}

// Searches the top-level items and their direct children, no deeper. Without a match the result is
// null and the selection stays as it was; a reference returned still belongs to the list.
CReference* COVRefListBox::SelectFirstArticle() {
    auto isArticle = [this](HTREEITEM h) {
        const auto* ref = reinterpret_cast<const CReference*>(GetItemData(h));
        return ref && ref->GetRin() != 0 && ref->GetMediaType() == OV_MEDIA_ARTICLE;
    };
    for (HTREEITEM top = GetRootItem(); top; top = GetNextSiblingItem(top)) {
        HTREEITEM found = isArticle(top) ? top : nullptr;
        for (HTREEITEM child = GetChildItem(top); !found && child;
             child = GetNextSiblingItem(child))
            if (isArticle(child)) {
                // SelectItem finds only items that have a line, so the branch must be open first.
                Expand(top, TVE_EXPAND);
                found = child;
            }
        if (found) {
            SelectItem(found);
            return reinterpret_cast<CReference*>(GetItemData(found));
        }
    }
    return nullptr;
}

void COVRefListBox::OnLButtonDblClk(UINT nFlags, CPoint point) {
    COVListWindow::OnLButtonDblClk(nFlags, point);
    // The base class notifies the owner, whose handler may destroy this window before the call
    // returns.
    if (!::IsWindow(m_hWnd))
        return;
    const int line = GetCurrentLine();
    CWnd* parent = GetParent();
    if (!parent || line < 0 || line >= GetCount())
        return;
    auto* ref = reinterpret_cast<CReference*>(GetItemData(GetItemAt(line)));
    if (ref)
        parent->SendMessage(WM_OV_LIST_OPEN_REFERENCE, 0, reinterpret_cast<LPARAM>(ref));
}

LRESULT COVRefListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        // Esc and F2 belong to the search tab; the list is not moved by keys.
        if (wParam == VK_ESCAPE || wParam == VK_F2)
            if (CWnd* parent = GetParent())
                parent->PostMessage(message, wParam,
                                    static_cast<LPARAM>(MAKELONG(LOWORD(lParam), HIWORD(lParam))));
        return 0;
    case WM_CHAR:
    case WM_DEADCHAR:
        // Characters are dropped as well, so typing cannot move the selection.
        return 0;
    default:
        return COVListWindow::WindowProc(message, wParam, lParam);
    }
}
