// The data-file locator: hard-disk folders, disc 1 at a fixed location or in
// a CD-ROM drive, and the prompts that ask for the disc.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/app/DiscFile.h"
#include "core/app/OVAppServices.h"
#include "core/app/WithBackslash.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/path_watch.h"
#include "platform/fs/volume.h"
#include "platform/kernel/clock.h"
#include "platform/profile/profile.h"

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";
// At a fixed location each OK is followed by a look at the label every 200 ms for up to 8 seconds,
// some 40 looks, before the question comes back. The drive search pauses once for 3 seconds and
// then scans again.
constexpr DWORD kFixedWaitMs = 8000;
constexpr DWORD kFixedPollMs = 200;
constexpr DWORD kScanPauseMs = 3000;

LPCTSTR SubFolder(int nKind) {
    switch (nKind) {
    case kindVideos:
    case kindAnimations:
        return "Movies\\";
    case kindBubbleViews:
        return "Photo\\";
    case kindSounds:
        return "Sound\\";
    case kindResourceLibraries:
        return "Resource\\";
    case kindWizards:
        return "Wizards\\";
    case kindMillennium:
        return "OvZenith\\";
    case kindSimulations:
        return "Sims\\";
    default:
        return "";
    }
}

// Compares length and bytes with no case folding, so a profile path that differs in case alone
// counts as another profile.
bool SameText(const CString& a, const CString& b) {
    return std::string_view(a.GetString(), static_cast<size_t>(a.GetLength())) ==
           std::string_view(b.GetString(), static_cast<size_t>(b.GetLength()));
}

// A drive letter as the Options dialog stores it ("E:" or "e") becomes a root.
CString AsLocation(CString s) {
    s.TrimLeft();
    s.TrimRight();
    // A single character gets the colon it lacks, so "e" turns into "e:"; a longer folder or
    // network path goes on as it stands.
    if (s.GetLength() == 1)
        s += ':';
    return WithBackslash(s);
}

} // namespace

void COVAppServices::BuildDriveList() {
    m_drives.RemoveAll();
    // Kept answers rest on the drive list, so they go when it is rebuilt.
    m_answers.clear();
    std::vector<CString> roots;
    if (IsWin32s()) {
        for (char c = 'a'; c <= 'z'; ++c) {
            CString root;
            root.Format("%c:\\", c);
            roots.push_back(root);
        }
    } else {
        char buf[256] = {};
        const DWORD n = GetLogicalDriveStrings(sizeof buf, buf);
        // The buffer holds the roots back to back, such as "C:\", a zero, "D:\", a zero and a
        // closing zero. Each step skips one root and its terminator and ends at the empty string.
        // A result of 0 is a failure and one of 256 or more is the size needed; both leave the
        // list empty.
        for (const char* p = buf; n > 0 && n < sizeof buf && *p; p += std::strlen(p) + 1)
            roots.emplace_back(p);
    }
    for (const CString& root : roots)
        if (GetDriveType(root) == DRIVE_CDROM)
            m_drives.Add(root);
}

int COVAppServices::GetCachedDrive(int nDisc) const {
    auto it = m_discCache.find(static_cast<WORD>(nDisc));
    return it == m_discCache.end() ? -1 : it->second;
}

bool COVAppServices::LabelMatches(const CString& strRoot, const CString& strLabel) const {
    char name[32] = {};
    // A drive that cannot be read, for instance with no disc in it, counts as one that does not
    // match.
    if (!GetVolumeInformation(strRoot, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0))
        return false;
    return strLabel.CompareNoCase(name) == 0;
}

CString COVAppServices::GetDiscLabel(int nDisc) const {
    // Disc 1 is the one number that passes; 0, negative numbers and 2 upwards throw.
    if (nDisc <= 0 || nDisc > 1)
        AfxThrowNotSupportedException();
    CString label;
    GetProfileString(&label, "Files", "CD1Label", "");
    return label.IsEmpty() ? m_strEditionName : label;
}

CString COVAppServices::GetDataDir(int nDisc) const {
    CString dir;
    if (nDisc == 1)
        GetProfileString(&dir, "Files", "DataDir", "");
    return WithBackslash(dir);
}

CString COVAppServices::GetWizardsDir() const {
    CString dir;
    GetProfileString(&dir, "Files", "Wizards", "");
    return WithBackslash(dir);
}

CString COVAppServices::GetMillenniumDir() const {
    CString dir;
    GetProfileString(&dir, "Files", "Millennium", "");
    return WithBackslash(dir);
}

CString COVAppServices::GetDiscLocation() const {
    CString location;
    GetProfileString(&location, "File Locations", "CD1", "");
    if (location.IsEmpty())
        GetProfileString(&location, kEdition, "CD1", "");
    return AsLocation(location);
}

BOOL COVAppServices::SetDiscLocation(LPCTSTR pszLocation) {
    const CString location = AsLocation(pszLocation ? pszLocation : "");
    // The older key in the edition section goes, so the two cannot disagree.
    WriteProfileString(kEdition, "CD1", nullptr);
    // A null value deletes the key, so an empty location leaves no entry and the next lookup
    // searches the CD-ROM drives instead.
    return WriteProfileString("File Locations", "CD1",
                              location.IsEmpty() ? nullptr : static_cast<LPCTSTR>(location));
}

const COVAppServices::LocatorSettings& COVAppServices::CurrentLocatorSettings(int nDisc) const {
    // One stat() tells whether the profile changed since the settings were read.
    const unsigned long long generation =
        m_strProfilePath.IsEmpty() ? 0 : pl::profile::ProfileFileGeneration(m_strProfilePath);
    LocatorSettings& s = m_locatorSettings;
    // The settings are read again on first use, after a change of the profile's path or
    // generation, and whenever the generation is 0, so without a profile path nothing is cached.
    // The reference handed back is to one shared member: a later call can change what an earlier
    // caller still holds.
    if (!s.bRead || s.nGeneration != generation || s.nGeneration == 0 ||
        s.strProfilePath != m_strProfilePath) {
        s.strLabel = GetDiscLabel(nDisc);
        s.strDataDir = GetDataDir(nDisc);
        s.strWizardsDir = GetWizardsDir();
        s.strMillenniumDir = GetMillenniumDir();
        s.strLocation = GetDiscLocation();
        s.strProfilePath = m_strProfilePath;
        s.nGeneration = generation;
        s.bRead = TRUE;
    }
    return s;
}

// KeepAnswer holds one entry for a kind and disc, so the first match decides and a stale one ends
// the search. The entry is left for KeepAnswer to refill. The pointer leads into m_answers and
// should be used before that list changes.
const COVAppServices::LocatorAnswer* COVAppServices::StandingAnswer(int nKind, int nDisc) const {
    for (const LocatorAnswer& a : m_answers) {
        if (a.nKind != nKind || a.nDisc != nDisc)
            continue;
        // An answer stands while the profile path is the same, the drive table it was found under
        // is still in force and the watched paths show the stamp taken when it was kept.
        if (SameText(a.strProfilePath, m_strProfilePath) &&
            pl::IsDriveTableInForce(a.drives.get()) && a.watch->Stamp() == a.stamp)
            return &a;
        return nullptr;
    }
    return nullptr;
}

void COVAppServices::KeepAnswer(int nKind, int nDisc, const CString& strPath,
                                const CString& strDataFolder, const CString& strRoot,
                                unsigned long long nGeneration) {
    // The watch covers what the answer was derived from: the profile file, and the disc's volume
    // if a label was checked. When either has no host path, a change to it could not be noticed,
    // so nothing is kept.
    std::vector<std::string> paths;
    if (!m_strProfilePath.IsEmpty()) {
        auto profile = pl::profile::ProfileFileHostPath(m_strProfilePath);
        if (!profile)
            return;
        paths.push_back(*profile);
    }
    if (!strRoot.IsEmpty()) {
        auto volume = pl::VolumeHostPath(strRoot);
        if (!volume)
            return;
        paths.push_back(*volume);
    }
    std::shared_ptr<const void> drives = pl::DrivesInForce();
    if (!drives)
        return;
    // The slot of the same kind and disc is used again, which keeps the entries unique for
    // StandingAnswer.
    auto it = std::find_if(m_answers.begin(), m_answers.end(), [&](const LocatorAnswer& a) {
        return a.nKind == nKind && a.nDisc == nDisc;
    });
    if (it == m_answers.end())
        it = m_answers.insert(m_answers.end(), LocatorAnswer{});
    LocatorAnswer& a = *it;
    a.nKind = nKind;
    a.nDisc = nDisc;
    a.stamp = 0;
    a.watch = std::make_shared<pl::PathWatch>(paths);
    // The stamp comes before the second look: a change made after the first
    // and before the watch was on would go unseen otherwise.
    const uint64_t stamp = a.watch->Stamp();
    // The second look repeats the checks with the watch already on: profile generation, disc label
    // and drive table. If the disc was swapped between the first look and the stamp, the label
    // fails here and the half-filled entry is erased.
    const LocatorSettings& settings = CurrentLocatorSettings(nDisc);
    if ((!m_strProfilePath.IsEmpty() && settings.nGeneration != nGeneration) ||
        (!strRoot.IsEmpty() && !LabelMatches(strRoot, settings.strLabel)) ||
        drives != pl::DrivesInForce()) {
        m_answers.erase(it);
        return;
    }
    a.strPath = strPath;
    a.strDataFolder = strDataFolder;
    a.strProfilePath = m_strProfilePath;
    a.drives = std::move(drives);
    a.stamp = stamp;
}

// Tries the sources in a fixed order: a standing answer, the separate Wizards or Millennium
// folder, the hard-disk data folder, the fixed disc location and, if none is set, the CD-ROM
// drives. It returns TRUE with the folder, or FALSE with an empty path. Exceptions raised in the
// search are caught here, a CUserException silently and others after a report, but the one for a
// disc above 1 is thrown before the try and reaches the caller.
BOOL COVAppServices::LocateDataFile(CString& strPath, int nKind, int nDisc, BOOL bPrompt) {
    if (nDisc > 1)
        AfxThrowNotSupportedException();
    try {
        strPath.Empty();
        if (const LocatorAnswer* answer = StandingAnswer(nKind, nDisc)) {
            strPath = answer->strPath;
            CDiscFile::ReopenAll(answer->strDataFolder);
            return TRUE;
        }
        // Whether the reader was asked or told anything, and the root whose
        // label was found: what an answer kept for the next time rests on.
        bool asked = false;
        CString checkedRoot;
        const LocatorSettings& settings = CurrentLocatorSettings(nDisc);
        const CString& label = settings.strLabel;
        auto matches = [&](const CString& root) { return LabelMatches(root, label); };
        // These two kinds may have a folder of their own, which is handed out as it is, with no
        // subfolder added and no disc files reopened. When the entry is empty they go on like the
        // rest and end in "Wizards\" or "OvZenith\" below the data folder.
        if (nKind == kindWizards || nKind == kindMillennium) {
            strPath = nKind == kindWizards ? settings.strWizardsDir : settings.strMillenniumDir;
            if (!strPath.IsEmpty())
                return TRUE;
        }
        // The disc root has to come from a disc, so the hard-disk folder is not considered for it.
        // For other kinds a folder set here skips all label checks and prompts.
        if (nKind != kindDiscRoot)
            strPath = settings.strDataDir;
        if (strPath.IsEmpty()) {
            const CString& location = settings.strLocation;
            if (!location.IsEmpty()) {
                bool found = matches(location);
                // Without bPrompt a missing disc leaves strPath empty, and the lookup ends in
                // FALSE without a question.
                if (!found && bPrompt) {
                    asked = true;
                    if (m_pUI && m_pUI->HasCurrentFeatureWindow())
                        m_pUI->NotifyDiscChange(nDisc, 0);
                    while (!found) {
                        CString text;
                        // A colon in second place marks a drive, so "D:\" is shown as "D:";
                        // anything else is named in full as a network drive.
                        if (location.GetLength() > 1 && location[1] == ':')
                            text.Format("Please insert disc %d into drive %s", nDisc,
                                        static_cast<LPCTSTR>(location.Left(2)));
                        else
                            text.Format("Please insert disc %d into network drive %s", nDisc,
                                        static_cast<LPCTSTR>(location));
                        // Cancel is the way out of this loop when the disc never turns up. The
                        // exception ends in the CUserException handler below, so the reader sees
                        // no error; having no user interface counts as Cancel.
                        if (!m_pUI || m_pUI->AskOkCancel(text) == IAppUserInterface::answerCancel)
                            AfxThrowUserException();
                        m_pUI->SetWaitCursor(true);
                        const DWORD start = GetTickCount();
                        for (;;) {
                            found = matches(location);
                            // The label is checked before the time, so there is at least one look.
                            // The unsigned difference also holds when the tick counter wraps: from
                            // 0xFFFFFF00 to 0x00000100 it gives 0x200, or 512 ms.
                            if (found || GetTickCount() - start >= kFixedWaitMs)
                                break;
                            Sleep(kFixedPollMs);
                        }
                        m_pUI->SetWaitCursor(false);
                    }
                }
                if (found) {
                    strPath = nKind == kindDiscRoot ? location : location + "info_dat\\";
                    checkedRoot = location;
                }
            } else {
                bool found = false;
                CString root;
                const int cached = GetCachedDrive(nDisc);
                if (cached >= 0) {
                    // The cached value is an index into m_drives, and both the list and the disc
                    // may have changed since. It is therefore checked against the list's size and
                    // the label, and forgotten if either fails.
                    if (cached < m_drives.GetSize() && matches(m_drives[cached])) {
                        root = m_drives[cached];
                        found = true;
                    } else {
                        m_discCache.erase(static_cast<WORD>(nDisc));
                    }
                }
                if (!found) {
                    asked = true; // a search of the drives: the next lookup keeps its answer
                    const bool notified = bPrompt && m_pUI && m_pUI->HasCurrentFeatureWindow();
                    if (notified)
                        m_pUI->NotifyDiscChange(nDisc, 0);
                    for (;;) {
                        for (int i = 0; i < m_drives.GetSize() && !found; ++i) {
                            if (matches(m_drives[i])) {
                                root = m_drives[i];
                                m_discCache[static_cast<WORD>(nDisc)] = i;
                                found = true;
                            }
                        }
                        // Without prompting or a user interface the drives are scanned once.
                        // Otherwise each OK leads to a pause and another scan, while Cancel leaves
                        // the loop with nothing found, so that the closing notice below is still
                        // sent.
                        if (found || !bPrompt || !m_pUI)
                            break;
                        CString text;
                        text.Format("Please insert Disc %d.", nDisc);
                        if (m_pUI->AskOkCancel(text) == IAppUserInterface::answerCancel)
                            break;
                        m_pUI->SetWaitCursor(true);
                        m_pUI->UpdateMainWindow();
                        Sleep(kScanPauseMs);
                        m_pUI->SetWaitCursor(false);
                    }
                    // The closing notice follows only an opening one, and the window is looked up
                    // again because it may have gone while the prompts were up.
                    if (notified && m_pUI->HasCurrentFeatureWindow())
                        m_pUI->NotifyDiscChange(nDisc, found ? 1 : 0);
                }
                if (found) {
                    strPath = nKind == kindDiscRoot ? root : root + "info_dat\\";
                    checkedRoot = root;
                }
            }
        }
        if (strPath.IsEmpty())
            return FALSE;
        if (nKind < kindDiscRoot || nKind > kindDistanceCalculator) {
            if (m_pUI)
                m_pUI->ShowMessage("Unknown DataDirType.", true);
            AfxThrowNotSupportedException();
        }
        // For sounds on D: the data folder is "D:\info_dat\" and the path becomes
        // "D:\info_dat\Sound\"; for the disc root the path stays "D:\". ReopenAll needs the data
        // folder without the subfolder, because the saved file paths bring their own.
        const CString dataFolder = nKind == kindDiscRoot ? strPath + "info_dat\\" : strPath;
        strPath += SubFolder(nKind);
        CDiscFile::ReopenAll(dataFolder);
        // The generation goes over by value: KeepAnswer may refresh the settings this reference
        // points to, and it compares the new generation with the one this search used.
        if (!asked)
            KeepAnswer(nKind, nDisc, strPath, dataFolder, checkedRoot, settings.nGeneration);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        if (m_pUI)
            m_pUI->ReportException(e);
        e->Delete();
    }
    // A failed search hands back nothing, not a partial folder.
    strPath.Empty();
    return FALSE;
}

BOOL COVAppServices::LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) {
    // Asked before every article: a standing answer is handed out as it is.
    if (nDisc <= 1) {
        if (const LocatorAnswer* answer = StandingAnswer(nKind, nDisc)) {
            strFolder.assign(answer->strPath.GetString(),
                             static_cast<size_t>(answer->strPath.GetLength()));
            CDiscFile::ReopenAll(answer->strDataFolder);
            return TRUE;
        }
    }
    CString path;
    // A disc above 1 also comes this way, so the other overload raises the exception. On failure
    // the path is empty, and strFolder is emptied with it.
    const BOOL found = LocateDataFile(path, nKind, nDisc, bPrompt);
    strFolder.assign(path.GetString(), static_cast<size_t>(path.GetLength()));
    return found;
}

BOOL COVAppServices::LocateDataDirectory() {
    CString dir;
    GetProfileString(&dir, "Files", "DataDir", "");
    // A configured folder is accepted without a look at whether it exists.
    if (!dir.IsEmpty())
        return TRUE;
    try {
        for (;;) {
            CString path;
            if (LocateDataFile(path, kindDataFolder, 1, TRUE))
                return TRUE;
            // After a failed lookup the reader can change the settings, and OK starts another
            // round. Leaving the dialog otherwise, or having no user interface, ends in FALSE.
            if (!m_pUI || !m_pUI->RunOptionsDialog())
                return FALSE;
        }
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
}

CString COVAppServices::GetDiscDataFolder(int nDisc) {
    CString path;
    // Turns a failed lookup into a CUserException, so a caller that gets a value back has a
    // folder.
    if (!LocateDataFile(path, kindDataFolder, nDisc, TRUE))
        AfxThrowUserException();
    return path;
}
