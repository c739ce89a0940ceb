// SHBrowseForFolder: "Browse for Folder" with the caller's title over a tree of
// the drives and folders: the chain down to the open folder is expanded and
// its subfolders listed below it. A click chooses a folder, a double click or
// the right arrow opens it, the left arrow goes back to the folder above.
#include "platform/shell/folder_browser.h"
#include "platform/shell/shlobj.h"

#include "platform/fs/path.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/desktop.h"
#include "platform/user/file_view.h"
#include "platform/user/template_writer.h"

#include <cstring>
#include <deque>
#include <memory>
#include <set>

// One chosen folder. Lists handed to callers live on the heap and are deleted by ILFree; Choose
// makes a short-lived one on the stack. Either kind counts as valid only while its address is in
// g_lists.
struct ItemIdList {
    std::string path; // "D:\" or "D:\A\B"
};

namespace pl::shell {

namespace {
using pl::user::FileIcon;

constexpr WORD kTitle = 0x3742, kTree = 0x3741;
constexpr UINT_PTR kAnswerTimer = 0x4642;
constexpr int kIndent = 16;

// Taken from the front, one for each browser whose answer timer fires.
std::deque<std::string> g_answers;
std::vector<FolderBrowserRecord> g_log;
std::function<void(HWND)> g_onShown;
std::set<const ItemIdList*> g_lists; // the lists made and not yet freed

// One line of the tree. A node's index in Browser::nodes is also its row in the list box, so the
// two must be refilled together, as Fill does.
struct Node {
    std::string label;
    std::string path; // with a trailing backslash
    int depth;
    FileIcon icon;
};

// State of one open dialog, owned by SHBrowseForFolder and reached from the window through
// DWLP_USER.
struct Browser {
    BROWSEINFO* info = nullptr;
    std::string open;   // the expanded folder; empty with nothing expanded
    std::string chosen; // the highlighted folder
    std::vector<Node> nodes;
};

// Null until WM_INITDIALOG has stored the pointer, so handlers that can run earlier must check it.
Browser* Of(HWND dlg) {
    return reinterpret_cast<Browser*>(GetWindowLongPtr(dlg, DWLP_USER));
}

// Form used only for comparing paths: case is folded, and the closing backslash makes a prefix end
// at a folder boundary.
std::string Key(std::string p) {
    for (char& c : p)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return pl::user::WithBackslash(p);
}

// A folder counts as under itself. C:\AB is not under C:\A, since "C:\AB\" does not begin with
// "C:\A\".
bool Under(const std::string& folder, const std::string& root) {
    std::string f = Key(folder), r = Key(root);
    return f.compare(0, r.size(), r) == 0;
}

// Drops the closing backslash except from a drive's root, whose three characters, as in "D:\",
// need it. The list stays valid until the caller passes it to ILFree.
LPITEMIDLIST MakeList(const std::string& folder) {
    auto* l = new ItemIdList{
        folder.size() > 3 && folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder};
    g_lists.insert(l);
    return l;
}

// Rebuilds nodes and list box from b->open and b->chosen. It clears nodes first, so references
// into them end here.
void Fill(HWND dlg, Browser* b) {
    b->nodes.clear();
    for (const pl::user::DriveEntry& d : pl::user::ListDrives()) {
        std::string root = std::string(1, d.letter) + ":\\";
        b->nodes.push_back(Node{d.Display(), root, 0, d.Icon()});
        if (b->open.empty() || !Under(b->open, root))
            continue;
        // The chain from the drive to the open folder, then what it holds.
        std::string path = root;
        std::string rest = pl::user::WithBackslash(b->open).substr(3);
        int depth = 1;
        for (size_t at = 0; at < rest.size();) {
            // The closing backslash on rest means a slash is found for each name; without it the
            // step past the slash would wrap round to 0.
            size_t slash = rest.find('\\', at);
            std::string name = rest.substr(at, slash - at);
            path += name + "\\";
            b->nodes.push_back(Node{name, path, depth++, FileIcon::OpenFolder});
            at = slash + 1;
        }
        for (const std::string& name : pl::user::ListFolder(path, true, {}))
            b->nodes.push_back(Node{name, path + name + "\\", depth, FileIcon::Folder});
    }
    HWND tree = GetDlgItem(dlg, kTree);
    // Painting is held back while the lines are replaced, then turned on again below.
    SendMessage(tree, WM_SETREDRAW, FALSE, 0);
    SendMessage(tree, LB_RESETCONTENT, 0, 0);
    int sel = -1;
    for (size_t i = 0; i < b->nodes.size(); ++i) {
        SendMessage(tree, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(b->nodes[i].label.c_str()));
        // Compared through Key, so an answer typed in another case still finds its line.
        if (Key(b->nodes[i].path) == Key(b->chosen))
            sel = static_cast<int>(i);
    }
    // When the chosen folder has no line, sel is -1, which clears the selection, and OK is
    // disabled.
    SendMessage(tree, LB_SETCURSEL, static_cast<WPARAM>(sel), 0);
    SendMessage(tree, WM_SETREDRAW, TRUE, 0);
    EnableWindow(GetDlgItem(dlg, IDOK), sel >= 0);
}

// Records the choice and tells the callback, but leaves the list box alone; callers that need the
// highlight moved call Fill afterwards.
void Choose(HWND dlg, Browser* b, const std::string& folder) {
    b->chosen = pl::user::WithBackslash(folder);
    if (b->info->lpfn) {
        // The list lives while the callback runs, so that it may ask for its path.
        ItemIdList l{b->chosen.size() > 3 ? b->chosen.substr(0, b->chosen.size() - 1) : b->chosen};
        // Registered so that SHGetPathFromIDList accepts it, and taken out again before l goes out
        // of scope. The callback must neither keep this list nor free it.
        g_lists.insert(&l);
        b->info->lpfn(dlg, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(&l), b->info->lParam);
        g_lists.erase(&l);
    }
}

// The choice is made before Fill, which looks for b->chosen to set the highlight.
void Expand(HWND dlg, Browser* b, const std::string& folder) {
    b->open = pl::user::WithBackslash(folder);
    Choose(dlg, b, folder);
    Fill(dlg, b);
}

void DrawNode(const DRAWITEMSTRUCT* di, Browser* b) {
    // An empty list box asks for item -1, which as an unsigned number fails this bound too; only
    // the background is painted then.
    if (!b || di->itemID >= b->nodes.size()) {
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    const Node& n = b->nodes[di->itemID];
    pl::user::DrawFileLine(di, n.depth * kIndent, n.icon, n.label);
}

int Selected(HWND dlg) {
    return static_cast<int>(SendDlgItemMessage(dlg, kTree, LB_GETCURSEL, 0, 0));
}

INT_PTR CALLBACK BrowserProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    Browser* b = Of(dlg);
    switch (msg) {
    case WM_INITDIALOG:
        b = reinterpret_cast<Browser*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        Fill(dlg, b);
        if (b->info->lpfn)
            b->info->lpfn(dlg, BFFM_INITIALIZED, 0, b->info->lParam);
        // The answer waits for a timer, so it is acted on once the dialog is running its messages,
        // not during its set-up.
        if (!g_answers.empty())
            SetTimer(dlg, kAnswerTimer, 10, nullptr);
        SetFocus(GetDlgItem(dlg, kTree));
        // FALSE keeps the focus set here; TRUE would let the dialog choose its own.
        return FALSE;
    case WM_TIMER: {
        if (wp != kAnswerTimer)
            return FALSE;
        // A window timer repeats until killed, and a second firing would use up an answer meant
        // for the next browser.
        KillTimer(dlg, kAnswerTimer);
        if (g_answers.empty())
            return TRUE;
        std::string answer = g_answers.front();
        g_answers.pop_front();
        if (g_onShown)
            g_onShown(dlg);
        // An empty answer, a path that cannot be resolved and a folder that does not exist all end
        // as Cancel.
        auto full = answer.empty() ? std::nullopt : pl::FullWindowsPath(answer);
        if (!full || !pl::user::FolderExists(*full)) {
            EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        // Opened down to the folder's parent, the folder chosen, as by hand.
        Expand(dlg, b, pl::user::ParentFolder(*full));
        // Expand has just chosen the parent, so the callback hears of the parent first and then of
        // the folder itself. The second Fill moves the highlight.
        Choose(dlg, b, *full);
        Fill(dlg, b);
        // Sent as the button's own command, so an answer ends the dialog the same way a click on
        // OK does.
        SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return TRUE;
    }
    case WM_MEASUREITEM:
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 17;
        return TRUE;
    case WM_DRAWITEM:
        DrawNode(reinterpret_cast<const DRAWITEMSTRUCT*>(lp), b);
        return TRUE;
    // The result steers the list box: -2 means the key is dealt with, -1 leaves it to the usual
    // handling.
    case WM_VKEYTOITEM: {
        int i = Selected(dlg);
        if (!b || i < 0 || static_cast<size_t>(i) >= b->nodes.size())
            return -1;
        if (LOWORD(wp) == VK_RIGHT) {
            Expand(dlg, b, b->nodes[static_cast<size_t>(i)].path);
            return -2;
        }
        if (LOWORD(wp) == VK_LEFT) {
            const Node& n = b->nodes[static_cast<size_t>(i)];
            // Drives have depth 0 and nothing above them.
            if (n.depth > 0) {
                std::string up = pl::user::ParentFolder(n.path);
                Expand(dlg, b, pl::user::ParentFolder(up));
                Choose(dlg, b, up);
                Fill(dlg, b);
            }
            return -2;
        }
        return -1;
    }
    case WM_COMMAND: {
        if (!b)
            return FALSE;
        WORD id = LOWORD(wp), code = HIWORD(wp);
        if (id == kTree && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            int i = Selected(dlg);
            if (i < 0 || static_cast<size_t>(i) >= b->nodes.size())
                return TRUE;
            // Copied out, since Expand clears the nodes.
            std::string path = b->nodes[static_cast<size_t>(i)].path;
            if (code == LBN_DBLCLK)
                Expand(dlg, b, path);
            else
                Choose(dlg, b, path);
            // A single click does not go through Fill, which may have left OK disabled when
            // nothing was highlighted.
            EnableWindow(GetDlgItem(dlg, IDOK), TRUE);
            return TRUE;
        }
        if (id == IDOK || id == IDCANCEL) {
            // OK with nothing chosen counts as Cancel.
            EndDialog(dlg, id == IDOK && !b->chosen.empty() ? IDOK : IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}
} // namespace

void AnswerNextFolderBrowser(const std::string& folder) {
    g_answers.push_back(folder);
}
const std::vector<FolderBrowserRecord>& FolderBrowserLog() {
    return g_log;
}
// Drops the waiting answers and the shown hook as well as the log, so nothing carries over to the
// next test.
void ClearFolderBrowserLog() {
    g_log.clear();
    g_answers.clear();
    g_onShown = nullptr;
}
void OnFolderBrowserShown(std::function<void(HWND)> f) {
    g_onShown = std::move(f);
}

} // namespace pl::shell

using namespace pl::shell;

// Runs the dialog to its end and returns a list the caller must pass to ILFree, or null. Refused
// requests return before anything is logged; cancelled ones stay in the log.
LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO bi) {
    if (!bi || (bi->ulFlags & (BIF_BROWSEFORCOMPUTER | BIF_BROWSEFORPRINTER)))
        return nullptr;
    g_log.push_back(FolderBrowserRecord{bi->lpszTitle ? bi->lpszTitle : "", bi->ulFlags});
    auto b = std::make_unique<Browser>();
    b->info = bi;
    // A root that is not a live list is ignored, and the tree then starts with only the drives.
    if (bi->pidlRoot && g_lists.count(bi->pidlRoot))
        b->open = pl::user::WithBackslash(bi->pidlRoot->path);
    pl::user::TemplateWriter t;
    t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 4, 212, 188,
             "Browse for Folder", 8, "MS Sans Serif");
    t.Item(SS_LEFT | SS_NOPREFIX, 8, 6, 196, 22, kTitle, 0x82, bi->lpszTitle ? bi->lpszTitle : "");
    t.Item(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL |
               WS_BORDER | WS_TABSTOP | LBS_NOINTEGRALHEIGHT,
           8, 30, 196, 128, kTree, 0x83, "");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 98, 166, 50, 14, IDOK, 0x80, "OK");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 154, 166, 50, 14, IDCANCEL, 0x80, "Cancel");
    INT_PTR r = DialogBoxIndirectParam(nullptr, t.Get(), bi->hwndOwner, BrowserProc,
                                       reinterpret_cast<LPARAM>(b.get()));
    if (r != IDOK || b->chosen.empty())
        return nullptr;
    LPITEMIDLIST l = MakeList(b->chosen);
    if (bi->pszDisplayName) {
        // For C:\A\B the name is "B"; a drive's root is its own name, "C:\".
        std::string name = l->path.size() <= 3 ? l->path : l->path.substr(l->path.rfind('\\') + 1);
        std::strncpy(bi->pszDisplayName, name.c_str(), MAX_PATH - 1);
        // strncpy writes no terminator when the name fills the space.
        bi->pszDisplayName[MAX_PATH - 1] = 0;
    }
    return l;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR out) {
    if (!out)
        return FALSE;
    // The pointer is looked up before it is followed, so an unknown or freed list is never read.
    if (!pidl || !g_lists.count(pidl)) {
        out[0] = 0;
        return FALSE;
    }
    std::strncpy(out, pidl->path.c_str(), MAX_PATH - 1);
    out[MAX_PATH - 1] = 0;
    return TRUE;
}

void ILFree(LPITEMIDLIST pidl) {
    // erase answers 1 only for a live list, so freeing one twice, or a pointer not made here, does
    // nothing.
    if (pidl && g_lists.erase(pidl))
        delete pidl;
}
