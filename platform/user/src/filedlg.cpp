// The open and save file dialogs: a "Look in" list of the drives and the
// folders above the current one, the folders and files of the current folder,
// the file name, the file types of the filter, and the checks of the caller's
// flags on what is chosen. Tests may answer them as if the user typed a name.
#include "platform/font/wintext.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/fs/path.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/desktop.h"
#include "platform/user/file_view.h"
#include "platform/user/src/dialog_internal.h"
#include "platform/user/template_writer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>
#include <strings.h>

namespace pl::user {

namespace {
// Run puts these ids into the dialog template, and the dialog procedure and its helpers find the
// controls by them.
constexpr WORD kLookInLabel = 0x0443, kLookIn = 0x0471, kUp = 0x04A0, kList = 0x0460,
               kNameLabel = 0x0442, kName = 0x0480, kTypeLabel = 0x0441, kTypes = 0x0470,
               kReadOnly = 0x0410;
constexpr UINT_PTR kAnswerTimer = 0x4644;
// Run refuses a call that has any of these flags, before a dialog is made.
constexpr DWORD kUnbuilt =
    OFN_ENABLEHOOK | OFN_ENABLETEMPLATE | OFN_ENABLETEMPLATEHANDLE | OFN_ALLOWMULTISELECT;

// Each dialog takes answers from the front, one per timer tick; an empty string cancels the
// dialog.
std::deque<std::string> g_answers;
std::vector<FileDialogRecord> g_log;
std::function<void(HWND)> g_onShown;
// Shared by both dialogs and reset when Run starts, so after a plain cancel it reads 0.
DWORD g_lastError = 0;

// A filter's index in FileDialog::filters is also its item number in the file types box.
struct Filter {
    std::string description;
    std::vector<std::string> patterns;
};

// An entry's index in FileDialog::entries is also its row in the list box. The list has no sorting
// style, so the rows keep the order in which FillList adds them.
struct Entry {
    std::string name;
    bool folder;
};

// The state of one dialog. Run owns it for as long as the modal loop lasts, and the window holds a
// plain pointer to it. The OPENFILENAME belongs to the caller and is written to when a name is
// accepted.
struct FileDialog {
    OPENFILENAME* ofn = nullptr;
    bool save = false;
    std::string title;
    std::vector<Filter> filters;
    std::vector<std::string> typed; // patterns the user typed, in place of the filter's
    std::string folder;             // the current folder, ending in a backslash
    std::vector<Entry> entries;
    std::vector<std::string> lookIn; // the folder of each "Look in" item
};

// Gives null until WM_INITDIALOG has stored the pointer, so messages that arrive earlier must cope
// without a dialog state.
FileDialog* Of(HWND dlg) {
    return reinterpret_cast<FileDialog*>(GetWindowLongPtr(dlg, DWLP_USER));
}

// Splits at semicolons, trims spaces and drops empty pieces: "*.txt; *.doc;" gives "*.txt" and
// "*.doc". For a piece of nothing but spaces, the first erase removes everything and the second
// then starts at npos + 1, which is 0.
std::vector<std::string> SplitPatterns(const std::string& s) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= s.size()) {
        size_t semi = s.find(';', at);
        std::string p = s.substr(at, semi == std::string::npos ? std::string::npos : semi - at);
        p.erase(0, p.find_first_not_of(' '));
        p.erase(p.find_last_not_of(' ') + 1);
        if (!p.empty())
            out.push_back(p);
        if (semi == std::string::npos)
            break;
        at = semi + 1;
    }
    return out;
}

// "desc\0pattern\0desc\0pattern\0\0"
std::vector<Filter> ParseFilter(LPCSTR f) {
    std::vector<Filter> out;
    if (!f)
        return out;
    // Each step skips a string and its terminator. For "Text\0*.txt\0\0" the pointer moves 5 bytes
    // to the pattern, then 6 to the final null, where an empty description ends the loop.
    while (*f) {
        Filter one;
        one.description = f;
        f += std::strlen(f) + 1;
        // A description with no pattern after it is dropped and ends the list.
        if (!*f)
            break;
        one.patterns = SplitPatterns(f);
        f += std::strlen(f) + 1;
        out.push_back(std::move(one));
    }
    return out;
}

// Typed patterns win over the chosen file type. With no selection the combo box answers -1, and
// everything is listed.
std::vector<std::string> Patterns(FileDialog* d, HWND dlg) {
    if (!d->typed.empty())
        return d->typed;
    int i = static_cast<int>(SendDlgItemMessage(dlg, kTypes, CB_GETCURSEL, 0, 0));
    if (i >= 0 && static_cast<size_t>(i) < d->filters.size())
        return d->filters[static_cast<size_t>(i)].patterns;
    return {"*.*"};
}

// Rebuilds the "Look in" box together with d->lookIn, which must stay in step because the selected
// item number is used as an index into it. With drives C and D and the folder "C:\GAMES\", the
// items stand for "C:\", "C:\GAMES\" and "D:\", and the second is selected.
void FillLookIn(HWND dlg, FileDialog* d) {
    HWND c = GetDlgItem(dlg, kLookIn);
    SendMessage(c, CB_RESETCONTENT, 0, 0);
    d->lookIn.clear();
    int current = -1;
    for (const DriveEntry& drive : ListDrives()) {
        std::string root = std::string(1, drive.letter) + ":\\";
        d->lookIn.push_back(root);
        SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.Display().c_str()));
        if (std::toupper(static_cast<unsigned char>(d->folder[0])) != drive.letter)
            continue;
        // The folders from the drive down to the current one, each indented.
        current = static_cast<int>(d->lookIn.size()) - 1;
        std::string path = root;
        // Skips the drive, colon and backslash, so the current folder must begin with a form like
        // "C:\".
        std::string rest = d->folder.substr(3);
        int depth = 1;
        size_t at = 0;
        while (at < rest.size()) {
            size_t slash = rest.find('\\', at);
            std::string name = rest.substr(at, slash - at);
            path += name + "\\";
            d->lookIn.push_back(path);
            // Three spaces for each level below the drive; the indent is part of the item text,
            // while lookIn keeps the real path.
            std::string shown = std::string(static_cast<size_t>(depth) * 3, ' ') + name;
            SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
            current = static_cast<int>(d->lookIn.size()) - 1;
            ++depth;
            at = slash == std::string::npos ? rest.size() : slash + 1;
        }
    }
    // If no listed drive matches the current folder, -1 leaves the box without a selection.
    SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

void FillList(HWND dlg, FileDialog* d) {
    HWND list = GetDlgItem(dlg, kList);
    // Redrawing is off during the refill, so the list doesn't flicker as rows are added one by
    // one.
    SendMessage(list, WM_SETREDRAW, FALSE, 0);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    d->entries.clear();
    for (std::string& n : ListFolder(d->folder, true, {}))
        d->entries.push_back(Entry{std::move(n), true});
    for (std::string& n : ListFolder(d->folder, false, Patterns(d, dlg)))
        d->entries.push_back(Entry{std::move(n), false});
    // The entries are complete before any row is added, so DrawEntry can look up each row by its
    // number.
    for (const Entry& e : d->entries)
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e.name.c_str()));
    SendMessage(list, WM_SETREDRAW, TRUE, 0);
}

void Open(HWND dlg, FileDialog* d, const std::string& folder) {
    // The folder is copied into d->folder before anything else, because the argument may be an
    // element of d->lookIn, which FillLookIn clears. Don't use the argument after this line.
    d->folder = WithBackslash(folder);
    FillLookIn(dlg, d);
    FillList(dlg, d);
}

int Box(HWND dlg, FileDialog* d, const std::string& text, UINT type) {
    return MessageBox(dlg, text.c_str(), d->title.c_str(), type);
}

// Copies a result into a caller's buffer. A null buffer counts as success, since the caller didn't
// ask for that value. The size includes the terminator, so "A.TXT" needs 6 bytes; a string that
// doesn't fit isn't written at all.
bool SetOut(LPSTR out, DWORD size, const std::string& s) {
    if (!out)
        return true;
    if (s.size() + 1 > size)
        return false;
    std::memcpy(out, s.c_str(), s.size() + 1);
    return true;
}

// What was typed into the file name box, taken as the user's choice.
void Accept(HWND dlg, FileDialog* d, std::string typed) {
    // The cases are tested in order: empty, wildcards, bad characters, a folder, and last a file.
    // Opening a folder, changing the patterns or refusing a name returns with the dialog still
    // open.
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(' ') + 1);
    if (typed.empty()) {
        // OK with an empty name opens the folder chosen in the list.
        int i = static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
        if (i >= 0 && static_cast<size_t>(i) < d->entries.size() && d->entries[i].folder)
            Open(dlg, d, d->folder + d->entries[i].name);
        return;
    }
    if (pl::HasWildcards(typed)) {
        // The typed patterns stay in force until a folder is typed or another file type is chosen;
        // moving through the lists keeps them.
        d->typed = SplitPatterns(typed);
        FillList(dlg, d);
        return;
    }
    if (typed.find_first_of("<>|\"") != std::string::npos) {
        Box(dlg, d, typed + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    std::string path;
    // Makes a path with a drive. "C:A.TXT" becomes "C:\A.TXT", so a drive without a slash means
    // its root; "\SUB\A.TXT" gets the drive of the current folder, and any other name is put after
    // the current folder.
    if (typed.size() >= 2 && typed[1] == ':')
        path = typed.size() == 2 || (typed[2] != '\\' && typed[2] != '/')
                   ? typed.substr(0, 2) + "\\" + typed.substr(2)
                   : typed;
    else if (typed[0] == '\\' || typed[0] == '/')
        path = d->folder.substr(0, 2) + typed;
    else
        path = d->folder + typed;
    std::optional<std::string> full = pl::FullWindowsPath(path);
    if (!full) {
        Box(dlg, d, typed + "\nThe file name is not valid.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    path = *full;
    if (FolderExists(path)) {
        SetDlgItemText(dlg, kName, "");
        // The patterns are cleared before Open, which fills the list by them.
        d->typed.clear();
        Open(dlg, d, path);
        return;
    }
    OPENFILENAME* o = d->ofn;
    size_t nameAt = path.find_last_of('\\') + 1;
    std::string name = path.substr(nameAt);
    // A name typed without an extension gets the default one (an existing file
    // of that very name is opened as it is).
    if (o->lpstrDefExt && *o->lpstrDefExt && name.find('.') == std::string::npos &&
        (d->save || !FileExists(path))) {
        // Only the end of the path grows, so nameAt still marks the start of the name. "SAVE" with
        // the default extension "DAT" becomes "SAVE.DAT".
        path += std::string(".") + o->lpstrDefExt;
        name = path.substr(nameAt);
    }
    std::string folder = path.substr(0, nameAt);
    if (!FolderExists(folder)) {
        // Saving needs an existing folder even when the caller didn't set OFN_PATHMUSTEXIST.
        if ((o->Flags & OFN_PATHMUSTEXIST) || d->save) {
            Box(dlg, d, name + "\nPath does not exist.\nPlease verify the correct path was given.",
                MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    // Checked after the default extension is added, so the checks below apply to the name that is
    // returned.
    bool exists = FileExists(path);
    if (!d->save && (o->Flags & OFN_FILEMUSTEXIST) && !exists) {
        Box(dlg, d, name + "\nFile not found.\nPlease verify the correct file name was given.",
            MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (d->save && exists && (o->Flags & OFN_OVERWRITEPROMPT) &&
        Box(dlg, d, path + " already exists.\nDo you want to replace it?",
            MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return;
    // The answer, whole or not at all.
    if (!SetOut(o->lpstrFile, o->nMaxFile, path) ||
        !SetOut(o->lpstrFileTitle, o->nMaxFileTitle, name)) {
        // The dialog closes with 0, so Run returns FALSE and the caller learns the reason from
        // CommDlgExtendedError.
        g_lastError = FNERR_BUFFERTOOSMALL;
        EndDialog(dlg, 0);
        return;
    }
    // Both offsets count from the start of the path. For "C:\GAMES\SAVE.DAT" the name is at 9 and
    // the extension at 14; without a dot the extension offset points at the terminator.
    o->nFileOffset = static_cast<WORD>(nameAt);
    size_t dot = name.find_last_of('.');
    o->nFileExtension =
        static_cast<WORD>(dot == std::string::npos ? path.size() : nameAt + dot + 1);
    int type = static_cast<int>(SendDlgItemMessage(dlg, kTypes, CB_GETCURSEL, 0, 0));
    // The caller's filter index counts from 1, the combo box from 0.
    if (type >= 0)
        o->nFilterIndex = static_cast<DWORD>(type + 1);
    // Both flags are cleared first, so a value the caller passed in can't remain as a result.
    o->Flags &= ~static_cast<DWORD>(OFN_READONLY | OFN_EXTENSIONDIFFERENT);
    if (IsDlgButtonChecked(dlg, kReadOnly))
        o->Flags |= OFN_READONLY;
    std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    // Case doesn't matter here: "save.dat" matches the default extension "DAT".
    if (o->lpstrDefExt && ::strcasecmp(ext.c_str(), o->lpstrDefExt) != 0)
        o->Flags |= OFN_EXTENSIONDIFFERENT;
    if (!(o->Flags & OFN_NOCHANGEDIR))
        SetCurrentDirectory(folder.c_str());
    // The one place that ends the dialog with 1, which Run turns into TRUE.
    EndDialog(dlg, 1);
}

void DrawEntry(const DRAWITEMSTRUCT* di, FileDialog* d) {
    // An empty owner-drawn list may ask for item -1 to show its focus; as an unsigned number that
    // is past the end, so the row is just cleared.
    if (di->itemID >= d->entries.size()) {
        FillRect(di->hDC, &di->rcItem, GetSysColorBrush(COLOR_WINDOW));
        return;
    }
    const Entry& e = d->entries[di->itemID];
    DrawFileLine(di, 0, e.folder ? FileIcon::Folder : FileIcon::File, e.name);
}

// The Up button: a folder with an arrow, as a flat tool button.
void DrawUpButton(const DRAWITEMSTRUCT* di) {
    RECT r = di->rcItem;
    FillRect(di->hDC, &r, GetSysColorBrush(COLOR_3DFACE));
    bool down = (di->itemState & ODS_SELECTED) != 0;
    DrawEdge(di->hDC, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
    // Centres the 16-pixel icon and moves it one pixel right while the button is pressed.
    int x = (r.left + r.right) / 2 - 8 + (down ? 1 : 0), y = (r.top + r.bottom) / 2 - 8;
    DrawFileIcon(di->hDC, x, y + 1, FileIcon::Folder);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ op = SelectObject(di->hDC, pen);
    // LineTo leaves out its end point, so the three rows are 1, 3 and 5 pixels wide and form the
    // arrow head. The line below them adds the shaft.
    for (int i = 0; i < 3; ++i) {
        MoveToEx(di->hDC, x + 8 - i, y + 6 + i, nullptr);
        LineTo(di->hDC, x + 9 + i, y + 6 + i);
    }
    MoveToEx(di->hDC, x + 8, y + 8, nullptr);
    LineTo(di->hDC, x + 8, y + 12);
    SelectObject(di->hDC, op);
    DeleteObject(pen);
}

INT_PTR CALLBACK FileDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    FileDialog* d = Of(dlg);
    switch (msg) {
    case WM_INITDIALOG: {
        // Of returned null for this message, so the state comes from lp, where Run passed it.
        d = reinterpret_cast<FileDialog*>(lp);
        SetWindowLongPtr(dlg, DWLP_USER, lp);
        for (const Filter& f : d->filters)
            SendDlgItemMessage(dlg, kTypes, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(f.description.c_str()));
        DWORD index = d->ofn->nFilterIndex ? d->ofn->nFilterIndex - 1 : 0;
        // The type must be selected before Open, because FillList reads the selection through
        // Patterns. The caller's index 2 selects item 1; 0 or an index past the end selects the
        // first.
        SendDlgItemMessage(dlg, kTypes, CB_SETCURSEL, index < d->filters.size() ? index : 0, 0);
        if (d->ofn->Flags & OFN_READONLY)
            CheckDlgButton(dlg, kReadOnly, BST_CHECKED);
        Open(dlg, d, d->folder);
        std::string file = d->ofn->lpstrFile ? d->ofn->lpstrFile : "";
        // Shows the name without its folder. With no separator, npos + 1 is 0 and the whole string
        // is kept.
        SetDlgItemText(dlg, kName, file.substr(file.find_last_of("\\/:") + 1).c_str());
        // The queued answer waits for a timer, so it is given after this message has been handled
        // and the dialog is set up.
        if (!g_answers.empty())
            SetTimer(dlg, kAnswerTimer, 10, nullptr);
        SetFocus(GetDlgItem(dlg, kName));
        SendDlgItemMessage(dlg, kName, EM_SETSEL, 0, -1);
        // FALSE tells the dialog manager to leave the focus where it was set above.
        return FALSE;
    }
    case WM_TIMER:
        if (wp != kAnswerTimer)
            return FALSE;
        // Timers repeat, so this one is stopped before the answer is used. Otherwise it could fire
        // again inside the loop of a message box that Accept shows.
        KillTimer(dlg, kAnswerTimer);
        if (!g_answers.empty()) {
            // Copied and removed before the callback runs, so the callback may change the queue
            // without affecting this answer.
            std::string answer = g_answers.front();
            g_answers.pop_front();
            if (g_onShown)
                g_onShown(dlg);
            if (answer.empty()) {
                EndDialog(dlg, 0);
                return TRUE;
            }
            SetDlgItemText(dlg, kName, answer.c_str());
            // Takes the same path as a click on the default button. SendMessage returns after the
            // command is handled, so the test below sees whether the dialog has ended.
            SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDOK)));
            // Still open (a folder was typed, or a check refused it): the next answer.
            if (IsWindow(dlg) && !IsDialogEnded(dlg, nullptr) && !g_answers.empty())
                SetTimer(dlg, kAnswerTimer, 10, nullptr);
        }
        return TRUE;
    case WM_DRAWITEM: {
        auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
        if (di->CtlID == kList && d)
            DrawEntry(di, d);
        else if (di->CtlID == kUp)
            DrawUpButton(di);
        return TRUE;
    }
    case WM_MEASUREITEM:
        // Room for the 16-pixel icons and one spare pixel. This message comes while the controls
        // are being created, before the state is stored, so it must not use d.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 17;
        return TRUE;
    case WM_COMMAND: {
        WORD id = LOWORD(wp), code = HIWORD(wp);
        if (!d)
            return FALSE;
        if (id == IDOK) {
            // Enter on a folder of the list opens it.
            HWND list = GetDlgItem(dlg, kList);
            int i = static_cast<int>(SendMessage(list, LB_GETCURSEL, 0, 0));
            if (GetFocus() == list && i >= 0 && static_cast<size_t>(i) < d->entries.size() &&
                d->entries[static_cast<size_t>(i)].folder) {
                Open(dlg, d, d->folder + d->entries[static_cast<size_t>(i)].name);
                return TRUE;
            }
            // Holds at most MAX_PATH - 1 characters and the terminator; longer text is cut off.
            char text[MAX_PATH] = "";
            GetDlgItemText(dlg, kName, text, sizeof text);
            Accept(dlg, d, text);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        if (id == kUp && code == BN_CLICKED) {
            Open(dlg, d, ParentFolder(d->folder));
            return TRUE;
        }
        if (id == kList && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            int i = static_cast<int>(SendDlgItemMessage(dlg, kList, LB_GETCURSEL, 0, 0));
            if (i < 0 || static_cast<size_t>(i) >= d->entries.size())
                return TRUE;
            // A copy, because Open clears and refills d->entries.
            const Entry e = d->entries[static_cast<size_t>(i)];
            // Selecting a folder leaves the typed name alone, so a name for saving survives a move
            // to another folder.
            if (!e.folder)
                SetDlgItemText(dlg, kName, e.name.c_str());
            if (code == LBN_DBLCLK) {
                if (e.folder)
                    Open(dlg, d, d->folder + e.name);
                else
                    Accept(dlg, d, e.name);
            }
            return TRUE;
        }
        if (id == kLookIn && code == CBN_SELENDOK) {
            int i = static_cast<int>(SendDlgItemMessage(dlg, kLookIn, CB_GETCURSEL, 0, 0));
            if (i >= 0 && static_cast<size_t>(i) < d->lookIn.size() &&
                d->lookIn[static_cast<size_t>(i)] != d->folder) {
                if (FolderExists(d->lookIn[static_cast<size_t>(i)]))
                    Open(dlg, d, d->lookIn[static_cast<size_t>(i)]);
                else
                    FillLookIn(dlg, d); // a drive without its disc
            }
            return TRUE;
        }
        if (id == kTypes && code == CBN_SELENDOK) {
            // Without this the typed patterns would still win over the new type.
            d->typed.clear();
            FillList(dlg, d);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

// Tries the folder part of the caller's file name, then the initial directory, then the current
// folder. The helper returns an empty string for a path that is invalid or isn't a folder, which
// moves on to the next choice.
std::string StartFolder(const OPENFILENAME* o) {
    auto usable = [](const std::string& f) {
        auto full = pl::FullWindowsPath(f);
        return full && FolderExists(*full) ? WithBackslash(*full) : std::string();
    };
    if (o->lpstrFile && *o->lpstrFile) {
        std::string f = o->lpstrFile;
        size_t cut = f.find_last_of("\\/");
        if (cut != std::string::npos)
            if (std::string s = usable(f.substr(0, cut + 1)); !s.empty())
                return s;
    }
    if (o->lpstrInitialDir && *o->lpstrInitialDir)
        if (std::string s = usable(o->lpstrInitialDir); !s.empty())
            return s;
    return WithBackslash(pl::CurrentFolder());
}

// Checks the request, builds the template in memory and runs the dialog until it ends. Any result
// other than an accepted name is FALSE.
BOOL Run(OPENFILENAME* o, bool save) {
    g_lastError = 0;
    if (!o || o->lStructSize != sizeof(OPENFILENAME)) {
        g_lastError = CDERR_STRUCTSIZE;
        return FALSE;
    }
    if (o->Flags & kUnbuilt) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    auto d = std::make_unique<FileDialog>();
    d->ofn = o;
    d->save = save;
    d->title = o->lpstrTitle ? o->lpstrTitle : (save ? "Save As" : "Open");
    d->filters = ParseFilter(o->lpstrFilter);
    // Keeps at least one file type, so the types box is never empty.
    if (d->filters.empty())
        d->filters.push_back(Filter{"All Files (*.*)", {"*.*"}});
    d->folder = StartFolder(o);
    // Logged before the dialog is created, with the file name as the caller passed it, since
    // Accept may overwrite that buffer. Calls refused above leave no record.
    g_log.push_back(
        FileDialogRecord{save, d->title, d->folder, o->lpstrFile ? o->lpstrFile : "", o->Flags});

    bool readOnlyBox = !(o->Flags & OFN_HIDEREADONLY);
    short cy = readOnlyBox ? 164 : 150;
    TemplateWriter t;
    // The item count must equal the number of Item calls below: ten, and one more for the
    // read-only box, which also adds 14 units of height.
    t.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0,
             static_cast<WORD>(readOnlyBox ? 11 : 10), 280, cy, d->title, 8, "MS Sans Serif");
    // The order of the items is the tab order, and each label comes just before its control so
    // that its Alt key moves the focus there.
    t.Item(SS_LEFT, 7, 7, 40, 8, kLookInLabel, 0x82, "Look &in:");
    t.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 50, 4, 150, 150, kLookIn, 0x85, "");
    t.Item(BS_OWNERDRAW | WS_TABSTOP, 204, 4, 16, 13, kUp, 0x80, "Up One Level");
    t.Item(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP |
               LBS_NOINTEGRALHEIGHT,
           7, 21, 266, 85, kList, 0x83, "");
    t.Item(SS_LEFT, 7, 114, 50, 8, kNameLabel, 0x82, "File &name:");
    t.Item(ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 60, 112, 152, 12, kName, 0x81, "");
    t.Item(BS_DEFPUSHBUTTON | WS_TABSTOP, 222, 111, 50, 14, IDOK, 0x80, save ? "&Save" : "&Open");
    t.Item(SS_LEFT, 7, 132, 50, 8, kTypeLabel, 0x82, save ? "Save as &type:" : "Files of &type:");
    t.Item(CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 130, 152, 100, kTypes, 0x85, "");
    t.Item(BS_PUSHBUTTON | WS_TABSTOP, 222, 129, 50, 14, IDCANCEL, 0x80, "Cancel");
    if (readOnlyBox)
        t.Item(BS_AUTOCHECKBOX | WS_TABSTOP, 60, 148, 100, 10, kReadOnly, 0x80,
               "Open as &read-only");
    // The caller may pass a child window; the dialog is owned by the top-level window that
    // contains it.
    HWND owner = o->hwndOwner ? GetAncestor(o->hwndOwner, GA_ROOT) : nullptr;
    HWND dlg = CreateDialogIndirectParam(nullptr, t.Get(), owner, FileDialogProc,
                                         reinterpret_cast<LPARAM>(d.get()));
    if (!dlg) {
        g_lastError = CDERR_INITIALIZATION;
        return FALSE;
    }
    INT_PTR r = RunModal(dlg, owner);
    return r == 1 ? TRUE : FALSE;
}
} // namespace

void AnswerNextFileDialog(const std::string& typed) {
    g_answers.push_back(typed);
}
// Returns the live log, so the next dialog or a clear can invalidate references to its records.
const std::vector<FileDialogRecord>& FileDialogLog() {
    return g_log;
}
// Also drops unused answers and the callback, so nothing carries over to the next test; the last
// error stays.
void ClearFileDialogLog() {
    g_log.clear();
    g_answers.clear();
    g_onShown = nullptr;
}
// The callback runs when a dialog takes a queued answer, not for dialogs without one. Setting
// another replaces it.
void OnFileDialogShown(std::function<void(HWND)> f) {
    g_onShown = std::move(f);
}

} // namespace pl::user

using namespace pl::user;

BOOL GetOpenFileName(LPOPENFILENAME o) {
    return Run(o, false);
}

BOOL GetSaveFileName(LPOPENFILENAME o) {
    return Run(o, true);
}

// After a FALSE result, 0 means the user cancelled and another value says what failed.
DWORD CommDlgExtendedError() {
    return g_lastError;
}

// Lets other code report through the same value; the next file dialog resets it.
void pl::SetCommDlgExtendedError(DWORD code) {
    g_lastError = code;
}
