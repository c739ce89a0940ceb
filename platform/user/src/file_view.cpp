// The Windows view of files as the file dialogs show it.
#include "platform/user/file_view.h"

#include "platform/font/wintext.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/fs/volume.h"
#include "platform/gdi/wingdi.h"

#include <algorithm>
#include <strings.h>

namespace pl::user {

namespace {
// Draws a filled, outlined rectangle. Rectangle leaves out the right and bottom coordinates, so a
// box from x + 1 to x + 15 covers 14 pixels. The old brush and pen go back into the DC before the
// new ones are deleted, because GDI objects must not be deleted while they are selected.
void Box(HDC dc, int l, int t, int r, int b, COLORREF fill, COLORREF line) {
    HBRUSH br = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, line);
    HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
    Rectangle(dc, l, t, r, b);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(br);
    DeleteObject(pen);
}

// Works like Box for any outline. Polygon joins the last point to the first, so callers list each
// corner once.
void Shape(HDC dc, const POINT* pts, int n, COLORREF fill, COLORREF line) {
    HBRUSH br = CreateSolidBrush(fill);
    HPEN pen = CreatePen(PS_SOLID, 1, line);
    HGDIOBJ ob = SelectObject(dc, br), op = SelectObject(dc, pen);
    Polygon(dc, pts, n);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(br);
    DeleteObject(pen);
}

constexpr COLORREF kBlack = RGB(0, 0, 0), kYellow = RGB(255, 255, 128),
                   kDarkYellow = RGB(128, 128, 0), kWhite = RGB(255, 255, 255),
                   kGrey = RGB(192, 192, 192), kDarkGrey = RGB(128, 128, 128),
                   kGreen = RGB(0, 255, 0);
} // namespace

// The point (x, y) is the top left of a cell about 16 pixels square. Parts are painted back to
// front, so later shapes cover the edges of earlier ones.
void DrawFileIcon(HDC dc, int x, int y, FileIcon kind) {
    switch (kind) {
    case FileIcon::Folder:
    case FileIcon::OpenFolder: {
        POINT tab[] = {{x + 1, y + 3}, {x + 2, y + 2}, {x + 6, y + 2},
                       {x + 7, y + 3}, {x + 7, y + 4}, {x + 1, y + 4}};
        Shape(dc, tab, 6, kYellow, kDarkYellow);
        Box(dc, x + 1, y + 4, x + 15, y + 14, kYellow, kDarkYellow);
        // The open folder is the closed one with a slanted, paler front flap painted over it.
        if (kind == FileIcon::OpenFolder) {
            POINT lid[] = {{x + 3, y + 7}, {x + 16, y + 7}, {x + 14, y + 13}, {x + 1, y + 13}};
            Shape(dc, lid, 4, RGB(255, 255, 200), kDarkYellow);
        }
        break;
    }
    case FileIcon::File: {
        POINT page[] = {
            {x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 15}, {x + 3, y + 15}};
        Shape(dc, page, 5, kWhite, kBlack);
        POINT fold[] = {{x + 10, y + 1}, {x + 10, y + 4}, {x + 13, y + 4}};
        Shape(dc, fold, 3, kGrey, kBlack);
        break;
    }
    case FileIcon::FixedDrive:
    case FileIcon::NetworkDrive:
        Box(dc, x + 1, y + 6, x + 15, y + 12, kGrey, kBlack);
        Box(dc, x + 11, y + 8, x + 13, y + 10, kGreen, kDarkGrey);
        // A network drive is the fixed drive with a short cable stub below its case.
        if (kind == FileIcon::NetworkDrive)
            Box(dc, x + 7, y + 12, x + 9, y + 15, kDarkGrey, kBlack);
        break;
    case FileIcon::CdDrive:
        Box(dc, x + 1, y + 6, x + 15, y + 12, kGrey, kBlack);
        Box(dc, x + 3, y + 8, x + 11, y + 10, kDarkGrey, kDarkGrey);
        break;
    }
}

// Paints one whole row of an owner-drawn list. The background is cleared first, since the row may
// still show an older selection or name, and the highlight covers just the text, not the icon.
void DrawFileLine(const DRAWITEMSTRUCT* di, int indent, FileIcon kind, const std::string& name) {
    HDC dc = di->hDC;
    RECT r = di->rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW));
    int x = r.left + 2 + indent;
    DrawFileIcon(dc, x, r.top + (r.bottom - r.top - 16) / 2, kind);
    SIZE sz{0, 0};
    GetTextExtentPoint32(dc, name.c_str(), static_cast<int>(name.size()), &sz);
    // The text box starts 19 pixels after the icon's left edge, which leaves 3 pixels after a
    // 16-pixel icon. Its 4 extra pixels give the name a margin of 2 on each side.
    RECT t{x + 19, r.top, x + 19 + sz.cx + 4, r.bottom};
    bool sel = (di->itemState & ODS_SELECTED) != 0;
    if (sel)
        FillRect(dc, &t, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT tt = t;
    tt.left += 2;
    // DT_NOPREFIX keeps an ampersand in a file name as a plain character instead of underlining
    // the next one.
    DrawText(dc, name.c_str(), static_cast<int>(name.size()), &tt,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (di->itemState & ODS_FOCUS)
        DrawFocusRect(dc, &t);
}

// Gives "(C:)" for a drive without a label, and "Games (D:)" for drive D labelled "GAMES".
std::string DriveEntry::Display() const {
    std::string d = std::string("(") + letter + ":)";
    if (label.empty())
        return d;
    // Labels show as words: the first letter upper case, the rest lower.
    std::string l = label;
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // accented letters have where char is signed.
    for (size_t i = 1; i < l.size(); ++i)
        l[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(l[i])));
    return l + " " + d;
}

// Removable disks, RAM disks and unknown types all fall through to the fixed drive picture.
FileIcon DriveEntry::Icon() const {
    return type == DRIVE_CDROM    ? FileIcon::CdDrive
           : type == DRIVE_REMOTE ? FileIcon::NetworkDrive
                                  : FileIcon::FixedDrive;
}

std::vector<DriveEntry> ListDrives() {
    std::vector<DriveEntry> out;
    DWORD mask = GetLogicalDrives();
    for (int i = 0; i < 26; ++i) {
        // Bit 0 stands for A, bit 1 for B and so on, so a mask of 0x0C lists C and D.
        if (!(mask & (1u << i)))
            continue;
        DriveEntry d;
        d.letter = static_cast<char>('A' + i);
        char root[4] = {d.letter, ':', '\\', 0};
        d.type = GetDriveType(root);
        char label[64] = "";
        // On failure, as with a drive that holds no disc, the label stays empty and the drive is
        // still listed.
        if (GetVolumeInformation(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr, 0))
            d.label = label;
        out.push_back(std::move(d));
    }
    return out;
}

// Returns either the folders or the files of a folder, never both, as bare names sorted without
// regard to case. Patterns apply to files alone; an empty pattern list therefore gives no files. A
// folder that can't be searched gives an empty list.
std::vector<std::string> ListFolder(const std::string& folder, bool folders,
                                    const std::vector<std::string>& patterns) {
    std::vector<std::string> names;
    WIN32_FIND_DATA fd;
    HANDLE h = FindFirstFile((WithBackslash(folder) + "*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string n = fd.cFileName;
        // In a do-while loop, continue jumps to the condition, so FindNextFile still moves on to
        // the next entry.
        if (n == "." || n == ".." || (fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN))
            continue;
        bool dir = (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        if (dir != folders)
            continue;
        if (!folders && !std::any_of(patterns.begin(), patterns.end(), [&](const std::string& p) {
                return pl::MatchesWildcard(p, n);
            }))
            continue;
        names.push_back(n);
    } while (FindNextFile(h, &fd));
    FindClose(h);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return ::strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    return names;
}

std::string WithBackslash(std::string folder) {
    if (folder.empty() || folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string ParentFolder(const std::string& folder) {
    std::string f = WithBackslash(folder);
    // The search starts before the closing backslash. For "C:\GAMES\DATA\", of 14 characters, it
    // starts at index 12 and finds the backslash at 8, giving "C:\GAMES\". A root such as "C:\" is
    // returned unchanged.
    size_t cut = f.find_last_of('\\', f.size() - 2);
    if (cut == std::string::npos || f.size() <= 3)
        return f;
    return f.substr(0, cut + 1);
}

bool FolderExists(const std::string& path) {
    DWORD a = GetFileAttributes(path.c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Not the opposite of FolderExists: for a missing path both return false.
bool FileExists(const std::string& path) {
    DWORD a = GetFileAttributes(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace pl::user
