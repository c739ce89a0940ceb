/*
 * Defines the numbers and structures through which windows talk to tree-view, list-view and
 * up-down controls; it declares no functions, so requests travel as window messages. An owner
 * fills an item structure, sets the mask bits of the fields that count, and sends its address with
 * a TVM_ or LVM_ message. News comes back as WM_NOTIFY with a block that begins with NMHDR, whose
 * code tells which larger structure the pointer addresses. Texts are narrow strings: TVITEM and
 * TVITEMA, for instance, name one type.
 */
#pragma once
// The tree-view vocabulary: item handles, the item and insertion structures,
// the notification block and the TVI_, TVGN_, TVE_, TVIF_, TVIS_ and NM_
// values, as the program's own list windows speak them. The special handles
// are pointer-sized: their low 32 bits are the 32-bit values (TVI_ROOT
// 0xFFFF0000), sign-extended as a 64-bit build has them.
#include "platform/user/winuser.h"

// The struct is only declared here, so users of this header can store and compare handles but not
// look inside them.
typedef struct _TREEITEM* HTREEITEM;

#define TVI_ROOT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x10000)))
// One above TVI_ROOT: -0x0FFFF is -65535, whose low 32 bits are 0xFFFF0001; TVI_LAST and TVI_SORT
// follow with 0xFFFF0002 and 0xFFFF0003. The reinterpret_cast keeps these out of constant
// expressions, so test them with ==, not as case labels.
#define TVI_FIRST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFF)))
#define TVI_LAST (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFE)))
#define TVI_SORT (reinterpret_cast<HTREEITEM>(static_cast<ULONG_PTR>(-0x0FFFD)))

// TV_ITEM::mask
#define TVIF_TEXT 0x0001
#define TVIF_IMAGE 0x0002
#define TVIF_PARAM 0x0004
#define TVIF_STATE 0x0008
#define TVIF_HANDLE 0x0010
#define TVIF_SELECTEDIMAGE 0x0020
#define TVIF_CHILDREN 0x0040

// TV_ITEM::state
#define TVIS_SELECTED 0x0002
#define TVIS_CUT 0x0004
#define TVIS_DROPHILITED 0x0008
#define TVIS_BOLD 0x0010
#define TVIS_EXPANDED 0x0020
#define TVIS_EXPANDEDONCE 0x0040

// Expand
#define TVE_COLLAPSE 0x0001
#define TVE_EXPAND 0x0002
// Equals TVE_COLLAPSE | TVE_EXPAND, so compare the whole value: a test of the TVE_EXPAND bit alone
// is also true for a toggle.
#define TVE_TOGGLE 0x0003

// GetNextItem
#define TVGN_ROOT 0x0000
#define TVGN_NEXT 0x0001
#define TVGN_PREVIOUS 0x0002
#define TVGN_PARENT 0x0003
#define TVGN_CHILD 0x0004
#define TVGN_FIRSTVISIBLE 0x0005
#define TVGN_NEXTVISIBLE 0x0006
#define TVGN_PREVIOUSVISIBLE 0x0007
#define TVGN_DROPHILITE 0x0008
#define TVGN_CARET 0x0009

// The text is asked of the owner when shown.
#define LPSTR_TEXTCALLBACK (reinterpret_cast<LPSTR>(static_cast<LONG_PTR>(-1)))
#define I_IMAGECALLBACK (-1)
#define I_CHILDRENCALLBACK (-1)

// WM_NOTIFY codes: the common ones, then the tree view's.
#define NM_FIRST (0U - 0U)
// Codes count down from zero in unsigned arithmetic, which wraps by definition: 0U - 1 is
// 0xFFFFFFFF.
#define NM_OUTOFMEMORY (NM_FIRST - 1)
#define NM_CLICK (NM_FIRST - 2)
#define NM_DBLCLK (NM_FIRST - 3)
#define NM_RETURN (NM_FIRST - 4)
#define NM_RCLICK (NM_FIRST - 5)
#define NM_RDBLCLK (NM_FIRST - 6)
#define NM_SETFOCUS (NM_FIRST - 7)
#define NM_KILLFOCUS (NM_FIRST - 8)
#define TVN_FIRST (0U - 400U)
// 0U - 401, that is 0xFFFFFE6F. The NM_, LVN_ and TVN_ codes here occupy separate ranges, so one
// switch over NMHDR::code can hold all three.
#define TVN_SELCHANGING (TVN_FIRST - 1)
#define TVN_SELCHANGED (TVN_FIRST - 2)
#define TVN_GETDISPINFO (TVN_FIRST - 3)
#define TVN_SETDISPINFO (TVN_FIRST - 4)
#define TVN_ITEMEXPANDING (TVN_FIRST - 5)
#define TVN_ITEMEXPANDED (TVN_FIRST - 6)

// NM_TREEVIEW::action of the selection notifications
#define TVC_UNKNOWN 0x0000
#define TVC_BYMOUSE 0x0001
#define TVC_BYKEYBOARD 0x0002

typedef struct tagTVITEMA {
    UINT mask;
    HTREEITEM hItem;
    UINT state;
    UINT stateMask;
    // Compare with LPSTR_TEXTCALLBACK before reading: that value is the pointer -1, not an
    // address. When an item is fetched this is the caller's buffer, and cchTextMax is its size.
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    int iSelectedImage;
    int cChildren;
    LPARAM lParam;
} TVITEM, TV_ITEM, TVITEMA, *LPTVITEM, *LPTV_ITEM;

typedef struct tagTVINSERTSTRUCTA {
    HTREEITEM hParent;
    // Either an existing sibling's handle or one of TVI_FIRST, TVI_LAST and TVI_SORT, which are
    // positions rather than items.
    HTREEITEM hInsertAfter;
    TVITEM item;
} TVINSERTSTRUCT, TV_INSERTSTRUCT, TVINSERTSTRUCTA, *LPTVINSERTSTRUCT, *LPTV_INSERTSTRUCT;

typedef struct tagNMTREEVIEWA {
    // Must stay the first member: WM_NOTIFY delivers an NMHDR pointer that handlers cast to this
    // structure.
    NMHDR hdr;
    UINT action;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
} NMTREEVIEW, NM_TREEVIEW, NMTREEVIEWA, *LPNMTREEVIEW, *LPNM_TREEVIEW;

typedef struct tagTVDISPINFOA {
    NMHDR hdr;
    TVITEM item;
} NMTVDISPINFO, TV_DISPINFO, *LPNMTVDISPINFO;

// ---------------------------------------------------------------- list view
// The report view of the list-view class: columns with a header, rows with a
// text per column (or texts asked of the owner), selection and sorting.
#define WC_LISTVIEW "SysListView32"

#define LVS_ICON 0x0000
#define LVS_REPORT 0x0001
#define LVS_SMALLICON 0x0002
#define LVS_LIST 0x0003
// The view is a two-bit number, not a set of flags: LVS_LIST (3) contains the LVS_REPORT bit. Test
// (style & LVS_TYPEMASK) == LVS_REPORT.
#define LVS_TYPEMASK 0x0003
#define LVS_SINGLESEL 0x0004
#define LVS_SHOWSELALWAYS 0x0008
#define LVS_NOSORTHEADER 0x8000

#define LVM_FIRST 0x1000
#define LVM_GETITEMCOUNT (LVM_FIRST + 4)
#define LVM_GETITEM (LVM_FIRST + 5)
#define LVM_SETITEM (LVM_FIRST + 6)
#define LVM_INSERTITEM (LVM_FIRST + 7)
#define LVM_DELETEITEM (LVM_FIRST + 8)
#define LVM_DELETEALLITEMS (LVM_FIRST + 9)
#define LVM_GETNEXTITEM (LVM_FIRST + 12)
#define LVM_FINDITEM (LVM_FIRST + 13)
#define LVM_GETSTRINGWIDTH (LVM_FIRST + 17)
#define LVM_REDRAWITEMS (LVM_FIRST + 21)
#define LVM_GETCOLUMN (LVM_FIRST + 25)
#define LVM_INSERTCOLUMN (LVM_FIRST + 27)
#define LVM_GETCOLUMNWIDTH (LVM_FIRST + 29)
#define LVM_SETCOLUMNWIDTH (LVM_FIRST + 30)
#define LVM_UPDATE (LVM_FIRST + 42)
#define LVM_SETITEMSTATE (LVM_FIRST + 43)
#define LVM_GETITEMSTATE (LVM_FIRST + 44)
#define LVM_GETITEMTEXT (LVM_FIRST + 45)
#define LVM_SETITEMTEXT (LVM_FIRST + 46)
#define LVM_SORTITEMS (LVM_FIRST + 48)
#define LVM_GETSELECTEDCOUNT (LVM_FIRST + 50)
#define LVM_GETITEMRECT (LVM_FIRST + 14)
// 0x107F, still below TV_FIRST (0x1100), so it cannot collide with a tree-view message.
#define LVM_GETHEADERHEIGHT (LVM_FIRST + 0x7F) // ours: the header row's height

#define LVIF_TEXT 0x0001
#define LVIF_IMAGE 0x0002
#define LVIF_PARAM 0x0004
#define LVIF_STATE 0x0008

#define LVIS_FOCUSED 0x0001
#define LVIS_SELECTED 0x0002

#define LVNI_ALL 0x0000
#define LVNI_FOCUSED 0x0001
// LVNI_FOCUSED and LVNI_SELECTED have the same bits as the matching LVIS_ states; keep the pairs
// equal if either changes.
#define LVNI_SELECTED 0x0002

#define LVFI_PARAM 0x0001

#define LVCF_FMT 0x0001
#define LVCF_WIDTH 0x0002
#define LVCF_TEXT 0x0004
#define LVCF_SUBITEM 0x0008

#define LVCFMT_LEFT 0x0000
#define LVCFMT_RIGHT 0x0001
#define LVCFMT_CENTER 0x0002

#define LVIR_BOUNDS 0

#define LVN_FIRST (0U - 100U)
#define LVN_ITEMCHANGED (LVN_FIRST - 1)
#define LVN_DELETEITEM (LVN_FIRST - 3)
#define LVN_COLUMNCLICK (LVN_FIRST - 8)
#define LVN_GETDISPINFO (LVN_FIRST - 50)

typedef struct tagLVITEMA {
    UINT mask;
    int iItem;
    int iSubItem;
    UINT state;
    // Names the bits of state that count. To deselect a row, state is 0 and stateMask is
    // LVIS_SELECTED; with a zero mask nothing would change.
    UINT stateMask;
    LPSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
    int iIndent;
} LVITEM, LV_ITEM, LVITEMA, *LPLVITEM;

typedef struct tagLVCOLUMNA {
    UINT mask;
    int fmt;
    int cx;
    LPSTR pszText;
    int cchTextMax;
    int iSubItem;
} LVCOLUMN, LV_COLUMN, LVCOLUMNA, *LPLVCOLUMN;

typedef struct tagLVFINDINFOA {
    UINT flags;
    LPCSTR psz;
    // The key to look for when flags holds LVFI_PARAM.
    LPARAM lParam;
    POINT pt;
    UINT vkDirection;
} LVFINDINFO, LV_FINDINFO, *LPLVFINDINFO;

typedef struct tagNMLISTVIEW {
    NMHDR hdr;
    int iItem;
    int iSubItem;
    UINT uNewState;
    UINT uOldState;
    UINT uChanged;
    POINT ptAction;
    LPARAM lParam;
} NMLISTVIEW, NM_LISTVIEW, *LPNMLISTVIEW, *LPNM_LISTVIEW;

typedef struct tagLVDISPINFO {
    NMHDR hdr;
    LVITEM item;
} NMLVDISPINFO, LV_DISPINFO, *LPNMLVDISPINFO;

// Order function for LVM_SORTITEMS: the first two arguments are the lParam values of two rows, not
// their indexes, and the third is the caller's own value. A negative result puts the first row
// ahead.
typedef int(CALLBACK* PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);

// ---------------------------------------------------------------- tree view
// The tree-view class: items under items, expanded and collapsed, one
// selected; texts given as LPSTR_TEXTCALLBACK are asked of the owner.
#define WC_TREEVIEW "SysTreeView32"

#define TVS_HASBUTTONS 0x0001
#define TVS_HASLINES 0x0002
#define TVS_LINESATROOT 0x0004
#define TVS_SHOWSELALWAYS 0x0020

#define TV_FIRST 0x1100
#define TVM_INSERTITEM (TV_FIRST + 0)
#define TVM_DELETEITEM (TV_FIRST + 1)
#define TVM_EXPAND (TV_FIRST + 2)
#define TVM_GETITEMRECT (TV_FIRST + 4)
#define TVM_GETCOUNT (TV_FIRST + 5)
#define TVM_GETNEXTITEM (TV_FIRST + 10)
#define TVM_SELECTITEM (TV_FIRST + 11)
#define TVM_GETITEM (TV_FIRST + 12)
#define TVM_SETITEM (TV_FIRST + 13)
#define TVM_ENSUREVISIBLE (TV_FIRST + 20)

// The up-down (spin) control.
#define UPDOWN_CLASS "msctls_updown32"
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
// Packs both limits into one lParam as 16-bit halves; wider ranges need UDM_SETRANGE32, which
// passes them separately.
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)

// One step of the acceleration table: after nSec seconds of holding an arrow, the position moves
// by nInc. With {0, 1} and {2, 5} it moves by 1 at first and by 5 after two seconds.
typedef struct _UDACCEL {
    UINT nSec;
    UINT nInc;
} UDACCEL, *LPUDACCEL;
