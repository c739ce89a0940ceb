/*
 * Builds the tables by which a class names its handlers for messages, commands and notifications.
 * A class declares its map in its body and writes it in a source file between BEGIN_MESSAGE_MAP
 * and END_MESSAGE_MAP, with one ON_ macro for each entry. Each entry stores what to match, a
 * signature code and the handler as one common pointer type. A dispatcher searches the entries,
 * goes on to the base class's map if none fits, and uses the code to restore the handler's real
 * type before the call. Code and handler type must therefore agree, which the macros see to.
 */
#pragma once
// Message maps: static tables that route window messages, commands and
// control notifications to member functions.
#include "platform/afx/afx.h"
#include "platform/user/winuser.h"

// Pointers are enough for the declarations here. A source file that writes a map needs the full
// classes, because the casts in AFX_MAP_FN convert from the handler's class to CCmdTarget or CWnd.
class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CScrollBar;
class CMenu;

// A storage type only. Unless the entry says AfxSig_vv, the pointer has to be cast back to its
// real signature before it is called.
typedef void (CCmdTarget::*AFX_PMSG)();

// How an entry's member function is called.
enum AfxSig {
    // Zero marks the closing entry that END_MESSAGE_MAP adds, so no real signature may have this
    // value.
    AfxSig_end = 0,
    AfxSig_vv,       // void ()
    AfxSig_vw,       // void (UINT id)             ON_COMMAND_RANGE
    // Has the same shape as AfxSig_bcmd below. They are separate codes because there the BOOL says
    // whether a reflected notification was dealt with, while here it answers the message itself.
    AfxSig_bv,       // BOOL ()
    AfxSig_lwl,      // LRESULT (WPARAM, LPARAM)   ON_MESSAGE
    AfxSig_cmdui,    // void (CCmdUI*)
    AfxSig_notify,   // void (NMHDR*, LRESULT*)
    AfxSig_bnotify,  // BOOL (NMHDR*, LRESULT*)    reflect-ex
    AfxSig_bcmd,     // BOOL ()                    ON_CONTROL_REFLECT_EX
    AfxSig_is,       // int (LPCREATESTRUCT)       WM_CREATE
    AfxSig_bs,       // BOOL (LPCREATESTRUCT)      WM_NCCREATE
    AfxSig_vwii,     // void (UINT, int, int)      WM_SIZE
    AfxSig_vii,      // void (int, int)            WM_MOVE
    AfxSig_bD,       // BOOL (CDC*)                WM_ERASEBKGND
    AfxSig_vt,       // void (UINT_PTR)            WM_TIMER
    AfxSig_vwp,      // void (UINT, CPoint)        mouse and non-client mouse
    AfxSig_vwww,     // void (UINT, UINT, UINT)    keys
    AfxSig_vwwx,     // void (UINT, UINT, CScrollBar*) scrolling
    AfxSig_vbw,      // void (BOOL, UINT)          WM_SHOWWINDOW
    AfxSig_vW,       // void (CWnd*)               focus, palette changed, capture changed
    AfxSig_bWww,     // BOOL (CWnd*, UINT, UINT)   WM_SETCURSOR
    AfxSig_vwWb,     // void (UINT, CWnd*, BOOL)   WM_ACTIVATE
    AfxSig_vbh,      // void (BOOL, DWORD)         WM_ACTIVATEAPP
    AfxSig_vbNCCALC, // void (BOOL, NCCALCSIZE_PARAMS*)
    AfxSig_vwl,      // void (UINT, LPARAM)        WM_SYSCOMMAND, WM_PARENTNOTIFY
    AfxSig_vPOS,     // void (WINDOWPOS*)
    AfxSig_hDWw,     // HBRUSH (CDC*, CWnd*, UINT) WM_CTLCOLOR
    // One parameter shorter than AfxSig_hDWw: the control itself receives the reflected message,
    // so it need not be told which window is meant.
    AfxSig_hDw,      // HBRUSH (CDC*, UINT)        WM_CTLCOLOR reflected
    AfxSig_vb,       // void (BOOL)                WM_ENABLE
    AfxSig_vMMI,     // void (MINMAXINFO*)
    // Serves drawing and measuring alike, since both pass an int and one structure pointer;
    // nMessage tells which structure it is.
    AfxSig_vOWNER,   // void (int, LPDRAWITEMSTRUCT / LPMEASUREITEMSTRUCT)
    AfxSig_iCOMP,    // int (int, LPCOMPAREITEMSTRUCT)
    AfxSig_wp,       // UINT (CPoint)              WM_NCHITTEST
    AfxSig_iWww,     // int (CWnd*, UINT, UINT)    WM_MOUSEACTIVATE
    AfxSig_bb,       // BOOL (BOOL)                WM_NCACTIVATE
    AfxSig_wv,       // UINT ()                    WM_GETDLGCODE
    AfxSig_vDRAW,    // void (LPDRAWITEMSTRUCT)    reflected WM_DRAWITEM
    AfxSig_vMEASURE, // void (LPMEASUREITEMSTRUCT) reflected WM_MEASUREITEM
    AfxSig_iCOMPARE, // int (LPCOMPAREITEMSTRUCT)  reflected WM_COMPAREITEM
    // The BOOL tells whether the command was handled; FALSE lets the search for a handler go on.
    AfxSig_bw,       // BOOL (UINT id)             ON_COMMAND_EX
    AfxSig_vM,       // void (CMenu*)              WM_INITMENU
    AfxSig_vMwb,     // void (CMenu*, UINT, BOOL)  WM_INITMENUPOPUP
    AfxSig_vwwh,     // void (UINT, UINT, HMENU)   WM_MENUSELECT
};

// One row of a map. ON_COMMAND_RANGE(100, 109, fn) gives WM_COMMAND, code 0, first id 100 and last
// id 109, so command 105 matches. Macros for a single id put it into both fields, which lets one
// range test serve both cases.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode; // control notification or WM_NOTIFY code
    UINT nID;   // first control or command id
    UINT nLastID;
    // Wide enough for a pointer, because ON_REGISTERED_MESSAGE stores an address here in place of
    // a signature code.
    UINT_PTR nSig; // AfxSig, or for registered messages the address of the message variable
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    // A function and not a pointer to the table, so the base class's map is fetched only when a
    // search gets that far and need not be set up earlier.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    // No length is stored; a search runs until it meets the entry whose signature is AfxSig_end.
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Reflected notifications arrive at the control under these numbers.
#define WM_REFLECT_BASE 0xBC00
// These numbers lie below WM_USER (0x0400), so messages that a program counts up from WM_USER do
// not collide with them. ON_MESSAGE can route them like other numbers.
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_KICKIDLE 0x036A

// The static function lets a derived class name this map as its base; the virtual one finds the
// map of the object's real class. The macro leaves the access at protected, so members declared
// after it need their own access word. The override requires a base that already has
// GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();                                           \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens a function and an array and leaves both open for the entries; END_MESSAGE_MAP closes them.
// AFX_MAP_FN relies on the ThisClass typedef and the end macro on TheBaseClass. The sizeof line
// uses ThisClass once, so that a map without entries does not leave the typedef unused.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                                       \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        (void)sizeof(ThisClass*);                                                                  \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The closing entry also keeps an otherwise empty map from being an array of no elements. Both
// tables are static because callers keep using the returned pointer. The base named in
// BEGIN_MESSAGE_MAP should be the direct parent: a grandparent compiles too, but the search then
// passes over the parent's entries.
#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG) nullptr }                                                 \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// A handler of any signature stored as the one pointer type the table holds;
// the dispatcher turns it back into the signature its entry names.
template <typename T> inline AFX_PMSG AfxToPmsg(T pfn) {
    // With some compilers, pointers to members grow when multiple or virtual inheritance is
    // involved. Such a pointer would not fit the table, so it is refused at compile time.
    static_assert(sizeof(T) == sizeof(AFX_PMSG), "message map handlers are plain member functions");
    // The braces fill the first member, and reading the second gives the same bytes under the
    // common type. The equal size asserted above means that no byte is lost or left unset.
    union {
        T in;
        AFX_PMSG out;
    } u{pfn};
    return u.out;
}

// The cast checks the handler against the signature that goes with the entry's code, so a wrong
// parameter list fails to compile, and it picks the right function among overloads. It works only
// between the begin and end macros, where ThisClass exists.
#define AFX_MAP_FN(type, fn) AfxToPmsg(static_cast<type>(&ThisClass::fn))

// ---- commands and notifications
#define ON_COMMAND(id, fn)                                                                         \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MAP_FN(void(CCmdTarget::*)(), fn)},
// The handler receives the command id, so that one function can tell the commands of the range
// apart.
#define ON_COMMAND_RANGE(id, idLast, fn)                                                           \
    {WM_COMMAND,     0,         (UINT)(id),                                                        \
     (UINT)(idLast), AfxSig_vw, AFX_MAP_FN(void(CCmdTarget::*)(UINT), fn)},
// Needed when a handler may decline a command: its BOOL result is looked at, while an ON_COMMAND
// handler returns nothing.
#define ON_COMMAND_EX(id, fn)                                                                      \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_bw, AFX_MAP_FN(BOOL(CCmdTarget::*)(UINT), fn)},
// The code (UINT)-1 sets the question about a command's state apart from the command itself, as
// both use WM_COMMAND and the same id. It is 0xFFFFFFFF and cannot equal a control's code, which
// ON_CONTROL cuts to 16 bits, at most 0xFFFF.
#define ON_UPDATE_COMMAND_UI(id, fn)                                                               \
    {WM_COMMAND, (UINT)-1,     (UINT)(id),                                                         \
     (UINT)(id), AfxSig_cmdui, AFX_MAP_FN(void(CCmdTarget::*)(CCmdUI*), fn)},
// One handler answers for the whole range, so it has to look at the CCmdUI to see which command is
// being asked about.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn)                                                 \
    {WM_COMMAND,     (UINT)-1,     (UINT)(id),                                                     \
     (UINT)(idLast), AfxSig_cmdui, AFX_MAP_FN(void(CCmdTarget::*)(CCmdUI*), fn)},
// WM_COMMAND carries the notification code in the upper 16 bits of wParam. The WORD cast brings
// the entry to the same width, so that the two compare equal.
#define ON_CONTROL(code, id, fn)                                                                   \
    {WM_COMMAND, (UINT)(WORD)(code), (UINT)(id),                                                   \
     (UINT)(id), AfxSig_vv,          AFX_MAP_FN(void(CCmdTarget::*)(), fn)},
#define ON_CONTROL_RANGE(code, id, idLast, fn)                                                     \
    {WM_COMMAND,     (UINT)(WORD)(code), (UINT)(id),                                               \
     (UINT)(idLast), AfxSig_vw,          AFX_MAP_FN(void(CCmdTarget::*)(UINT), fn)},
// There is no WORD cast here, because WM_NOTIFY codes are full 32-bit values and often negative:
// NM_CLICK is -2 and is stored as 0xFFFFFFFE. The handler gives its reply through the LRESULT
// pointer.
#define ON_NOTIFY(code, id, fn)                                                                    \
    {WM_NOTIFY,  (UINT)(code),  (UINT)(id),                                                        \
     (UINT)(id), AfxSig_notify, AFX_MAP_FN(void(CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
#define ON_NOTIFY_RANGE(code, id, idLast, fn)                                                      \
    {WM_NOTIFY,      (UINT)(code),  (UINT)(id),                                                    \
     (UINT)(idLast), AfxSig_notify, AFX_MAP_FN(void(CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
// The ids are 0 because the control handles its own notification and has nobody to tell apart. The
// message number is a sum: WM_NOTIFY is 0x004E, so the entry holds 0xBC4E. Reflected messages
// below 0x0400 end at 0xBFFF, just under the 0xC000 that marks registered messages.
#define ON_NOTIFY_REFLECT(code, fn)                                                                \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                  \
     (UINT)(code),                                                                                 \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_notify,                                                                                \
     AFX_MAP_FN(void(CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
// For a control that wants a say without shutting out its parent: the handler's BOOL decides, and
// FALSE leaves the notification to the parent.
#define ON_NOTIFY_REFLECT_EX(code, fn)                                                             \
    {WM_NOTIFY + WM_REFLECT_BASE,                                                                  \
     (UINT)(code),                                                                                 \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_bnotify,                                                                               \
     AFX_MAP_FN(BOOL(CCmdTarget::*)(NMHDR*, LRESULT*), fn)},
// WM_COMMAND is 0x0111, so the entry holds 0xBD11 and is not mistaken for a command that the
// control receives in the ordinary way.
#define ON_CONTROL_REFLECT(code, fn)                                                               \
    {WM_COMMAND + WM_REFLECT_BASE,         (UINT)(WORD)(code), 0, 0, AfxSig_vv,                    \
     AFX_MAP_FN(void(CCmdTarget::*)(), fn)},
#define ON_CONTROL_REFLECT_EX(code, fn)                                                            \
    {WM_COMMAND + WM_REFLECT_BASE,         (UINT)(WORD)(code), 0, 0, AfxSig_bcmd,                  \
     AFX_MAP_FN(BOOL(CCmdTarget::*)(), fn)},
// Hands over both parameters unopened, and the handler's result is the reply to the message. It
// suits numbers fixed at compile time; those from RegisterWindowMessage need the next macro.
#define ON_MESSAGE(message, fn)                                                                    \
    {(UINT)(message), 0, 0, 0, AfxSig_lwl, AFX_MAP_FN(LRESULT(CCmdTarget::*)(WPARAM, LPARAM), fn)},
// The number of a registered message is known only at run time, so the entry holds 0xC000 as a
// marker and the address of the variable with the number. The variable must be a UINT that
// outlives the table; the pointer cast would hide another type. As nSig is taken, there is no room
// for a signature code, and the handler has to have the ON_MESSAGE form.
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn)                                                \
    {0xC000,                                                                                       \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     (UINT_PTR)(const UINT*)(&nMessageVariable),                                                   \
     AFX_MAP_FN(LRESULT(CCmdTarget::*)(WPARAM, LPARAM), fn)},

// BN_CLICKED is 0, the code that ON_COMMAND stores, so this row equals an ON_COMMAND row for the
// same id, and a button and a menu item with one id share a handler.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_BN_SETFOCUS(id, fn) ON_CONTROL(BN_SETFOCUS, id, fn)
#define ON_BN_KILLFOCUS(id, fn) ON_CONTROL(BN_KILLFOCUS, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// An edit control sends EN_UPDATE before it shows the changed text and EN_CHANGE afterwards.
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_EN_MAXTEXT(id, fn) ON_CONTROL(EN_MAXTEXT, id, fn)
// A list box sends these only if it has the LBS_NOTIFY style.
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
#define ON_LBN_SETFOCUS(id, fn) ON_CONTROL(LBN_SETFOCUS, id, fn)
#define ON_LBN_KILLFOCUS(id, fn) ON_CONTROL(LBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCANCEL(id, fn) ON_CONTROL(LBN_SELCANCEL, id, fn)
// A static control sends these only with the SS_NOTIFY style.
#define ON_STN_CLICKED(id, fn) ON_CONTROL(STN_CLICKED, id, fn)
#define ON_STN_DBLCLK(id, fn) ON_CONTROL(STN_DBLCLK, id, fn)

// ---- window messages
#define AFX_ON_WM(msg, sig, type, fn) {msg, 0, 0, 0, sig, AFX_MAP_FN(type, fn)},
// This macro and its relatives take no arguments: the handler's name is fixed, and the class must
// have a function of that name and signature. From OnCreate, -1 stops the creation of the window
// and 0 lets it go on.
#define ON_WM_CREATE() AFX_ON_WM(WM_CREATE, AfxSig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE()                                                                           \
    AFX_ON_WM(WM_NCCREATE, AfxSig_bs, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() AFX_ON_WM(WM_DESTROY, AfxSig_vv, void (CWnd::*)(), OnDestroy)
// WM_NCDESTROY is the last message a window gets, after its children are gone, whereas at
// WM_DESTROY the children still exist.
#define ON_WM_NCDESTROY() AFX_ON_WM(WM_NCDESTROY, AfxSig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_SIZE() AFX_ON_WM(WM_SIZE, AfxSig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() AFX_ON_WM(WM_MOVE, AfxSig_vii, void (CWnd::*)(int, int), OnMove)
// The handler has to validate the window, normally by making a CPaintDC, even when it draws
// nothing; otherwise WM_PAINT keeps coming.
#define ON_WM_PAINT() AFX_ON_WM(WM_PAINT, AfxSig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() AFX_ON_WM(WM_NCPAINT, AfxSig_vv, void (CWnd::*)(), OnNcPaint)
// A nonzero result says that the background is done; after zero the window still counts as needing
// an erase.
#define ON_WM_ERASEBKGND() AFX_ON_WM(WM_ERASEBKGND, AfxSig_bD, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_CLOSE() AFX_ON_WM(WM_CLOSE, AfxSig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_TIMER() AFX_ON_WM(WM_TIMER, AfxSig_vt, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_MOUSEMOVE()                                                                          \
    AFX_ON_WM(WM_MOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN()                                                                        \
    AFX_ON_WM(WM_LBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP()                                                                          \
    AFX_ON_WM(WM_LBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
// Windows sends double clicks only to windows whose class has the CS_DBLCLKS style; the others get
// a second button-down message.
#define ON_WM_LBUTTONDBLCLK()                                                                      \
    AFX_ON_WM(WM_LBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN()                                                                        \
    AFX_ON_WM(WM_RBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP()                                                                          \
    AFX_ON_WM(WM_RBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
// The point is in screen coordinates for the non-client messages, but in client coordinates for
// the mouse messages above.
#define ON_WM_NCMOUSEMOVE()                                                                        \
    AFX_ON_WM(WM_NCMOUSEMOVE, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN()                                                                      \
    AFX_ON_WM(WM_NCLBUTTONDOWN, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP()                                                                        \
    AFX_ON_WM(WM_NCLBUTTONUP, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK()                                                                    \
    AFX_ON_WM(WM_NCLBUTTONDBLCLK, AfxSig_vwp, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_KEYDOWN()                                                                            \
    AFX_ON_WM(WM_KEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() AFX_ON_WM(WM_KEYUP, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
// The first argument is a character here and a virtual key code in OnKeyDown and OnKeyUp; the
// other two are the repeat count and the key flags.
#define ON_WM_CHAR() AFX_ON_WM(WM_CHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN()                                                                         \
    AFX_ON_WM(WM_SYSKEYDOWN, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSCHAR()                                                                            \
    AFX_ON_WM(WM_SYSCHAR, AfxSig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
// The scroll bar pointer is for bar controls. A window's own standard bar has no control behind it
// and so gives null.
#define ON_WM_VSCROLL()                                                                            \
    AFX_ON_WM(WM_VSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_HSCROLL()                                                                            \
    AFX_ON_WM(WM_HSCROLL, AfxSig_vwwx, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_SHOWWINDOW()                                                                         \
    AFX_ON_WM(WM_SHOWWINDOW, AfxSig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_SETFOCUS() AFX_ON_WM(WM_SETFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_ON_WM(WM_KILLFOCUS, AfxSig_vW, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_PALETTECHANGED()                                                                     \
    AFX_ON_WM(WM_PALETTECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE()                                                                    \
    AFX_ON_WM(WM_QUERYNEWPALETTE, AfxSig_bv, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_CAPTURECHANGED()                                                                     \
    AFX_ON_WM(WM_CAPTURECHANGED, AfxSig_vW, void (CWnd::*)(CWnd*), OnCaptureChanged)
// TRUE ends the handling. A handler that sets a cursor and then lets the default run may see it
// replaced.
#define ON_WM_SETCURSOR()                                                                          \
    AFX_ON_WM(WM_SETCURSOR, AfxSig_bWww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_ACTIVATE()                                                                           \
    AFX_ON_WM(WM_ACTIVATE, AfxSig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP()                                                                        \
    AFX_ON_WM(WM_ACTIVATEAPP, AfxSig_vbh, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_CHILDACTIVATE()                                                                      \
    AFX_ON_WM(WM_CHILDACTIVATE, AfxSig_vv, void (CWnd::*)(), OnChildActivate)
#define ON_WM_NCCALCSIZE()                                                                         \
    AFX_ON_WM(WM_NCCALCSIZE, AfxSig_vbNCCALC, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*),            \
              OnNcCalcSize)
// Windows uses the low four bits of the command itself, so mask them before comparing: 0xF012 &
// 0xFFF0 is 0xF010, which is SC_MOVE.
#define ON_WM_SYSCOMMAND()                                                                         \
    AFX_ON_WM(WM_SYSCOMMAND, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_PARENTNOTIFY()                                                                       \
    AFX_ON_WM(WM_PARENTNOTIFY, AfxSig_vwl, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
// Comes before the change, and the handler may edit the structure to alter the new place or size.
#define ON_WM_WINDOWPOSCHANGING()                                                                  \
    AFX_ON_WM(WM_WINDOWPOSCHANGING, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
// WM_SIZE and WM_MOVE come out of the default handling of this message, so a handler that does not
// pass it on also silences OnSize and OnMove.
#define ON_WM_WINDOWPOSCHANGED()                                                                   \
    AFX_ON_WM(WM_WINDOWPOSCHANGED, AfxSig_vPOS, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
// The returned brush is used after the handler has returned, so it must not belong to a local
// object there.
#define ON_WM_CTLCOLOR()                                                                           \
    AFX_ON_WM(WM_CTLCOLOR, AfxSig_hDWw, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
// The reflected macros name handlers without the On prefix (CtlColor, DrawItem, MeasureItem,
// CompareItem, VScroll, HScroll), so a class can have both the parent's and the control's handler.
#define ON_WM_CTLCOLOR_REFLECT()                                                                   \
    {WM_CTLCOLOR + WM_REFLECT_BASE,                                                                \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_hDw,                                                                                   \
     AFX_MAP_FN(HBRUSH(CWnd::*)(CDC*, UINT), CtlColor)},
#define ON_WM_ENABLE() AFX_ON_WM(WM_ENABLE, AfxSig_vb, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_GETMINMAXINFO()                                                                      \
    AFX_ON_WM(WM_GETMINMAXINFO, AfxSig_vMMI, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_DRAWITEM()                                                                           \
    AFX_ON_WM(WM_DRAWITEM, AfxSig_vOWNER, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM()                                                                        \
    AFX_ON_WM(WM_MEASUREITEM, AfxSig_vOWNER, void (CWnd::*)(int, LPMEASUREITEMSTRUCT),             \
              OnMeasureItem)
// The handler answers -1, 0 or 1 for the order of two items of a sorted owner-drawn control.
#define ON_WM_COMPAREITEM()                                                                        \
    AFX_ON_WM(WM_COMPAREITEM, AfxSig_iCOMP, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
// The point is in screen coordinates, and the result is a hit code such as HTCLIENT or HTCAPTION.
#define ON_WM_NCHITTEST() AFX_ON_WM(WM_NCHITTEST, AfxSig_wp, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_MOUSEACTIVATE()                                                                      \
    AFX_ON_WM(WM_MOUSEACTIVATE, AfxSig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCACTIVATE() AFX_ON_WM(WM_NCACTIVATE, AfxSig_bb, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_GETDLGCODE() AFX_ON_WM(WM_GETDLGCODE, AfxSig_wv, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_CANCELMODE() AFX_ON_WM(WM_CANCELMODE, AfxSig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_INITMENU() AFX_ON_WM(WM_INITMENU, AfxSig_vM, void (CWnd::*)(CMenu*), OnInitMenu)
#define ON_WM_INITMENUPOPUP()                                                                      \
    AFX_ON_WM(WM_INITMENUPOPUP, AfxSig_vMwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
// Passes the bare HMENU, unlike the two menu macros above, whose handlers get a CMenu object.
#define ON_WM_MENUSELECT()                                                                         \
    AFX_ON_WM(WM_MENUSELECT, AfxSig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_ENTERMENULOOP()                                                                      \
    AFX_ON_WM(WM_ENTERMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnEnterMenuLoop)
#define ON_WM_EXITMENULOOP()                                                                       \
    AFX_ON_WM(WM_EXITMENULOOP, AfxSig_vb, void (CWnd::*)(BOOL), OnExitMenuLoop)
#define ON_WM_DRAWITEM_REFLECT()                                                                   \
    {WM_DRAWITEM + WM_REFLECT_BASE,                                                                \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vDRAW,                                                                                 \
     AFX_MAP_FN(void(CWnd::*)(LPDRAWITEMSTRUCT), DrawItem)},
// The control's own scroll messages, as its parent receives them.
#define ON_WM_VSCROLL_REFLECT()                                                                    \
    {WM_VSCROLL + WM_REFLECT_BASE,                                                                 \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vwwx,                                                                                  \
     AFX_MAP_FN(void(CWnd::*)(UINT, UINT, CScrollBar*), VScroll)},
// Uses the same signature code as ON_WM_HSCROLL; only the raised message number and the handler's
// name set them apart.
#define ON_WM_HSCROLL_REFLECT()                                                                    \
    {WM_HSCROLL + WM_REFLECT_BASE,                                                                 \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vwwx,                                                                                  \
     AFX_MAP_FN(void(CWnd::*)(UINT, UINT, CScrollBar*), HScroll)},
#define ON_WM_MEASUREITEM_REFLECT()                                                                \
    {WM_MEASUREITEM + WM_REFLECT_BASE,                                                             \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vMEASURE,                                                                              \
     AFX_MAP_FN(void(CWnd::*)(LPMEASUREITEMSTRUCT), MeasureItem)},
// The control id that OnCompareItem receives is left out here, since the control is comparing its
// own items.
#define ON_WM_COMPAREITEM_REFLECT()                                                                \
    {WM_COMPAREITEM + WM_REFLECT_BASE,                                                             \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_iCOMPARE,                                                                              \
     AFX_MAP_FN(int(CWnd::*)(LPCOMPAREITEMSTRUCT), CompareItem)},
