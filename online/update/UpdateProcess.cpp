/*
 * Runs one update pass, from fetching the list to tidying the download folder. RunUpdate builds a
 * CRun on the stack; its Run reads the list, sorts out which files are lacking, may show the
 * notice, downloads, applies the flag increments and reports. A step that has to give up throws
 * through Cancel, and Run catches it and still does the closing work: the Olden Days rebuild if
 * the list arrived, the reload messages and the clean-up. The steps share the stop window, the
 * progress status and the outcome, which lives in the CUpdateProcess and so outlasts the run.
 * Order matters: counts are checked before sizes are indexed, and the progress total is fixed
 * before the first of the listed files is downloaded.
 */
#include "online/update/UpdateProcess.h"

#include "core/app/OVAppServices.h"
#include "core/app/TextFile.h"
#include "core/data/DataServices.h"
#include "core/data/EldertideListSet.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "core/services/MessageBoxService.h"
#include "online/cloud/Cloud.h"
#include "online/cloud/CloudHost.h"
#include "online/cloud/ObjectName.h"
#include "online/cloud/OnlineMessages.h"
#include "online/update/FlagFileParser.h"
#include "online/update/OnlineUpdater.h"
#include "online/update/UpdateFileName.h"
#include "online/update/UpdateNoticeDlg.h"
#include "online/update/UpdateProcessStatus.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";

int Box(LPCTSTR pszText, UINT nType = MB_OK) {
    return OVMessageBox(pszText, nullptr, nType);
}

// Falls back to pszDefault when there are no application services, so callers get a usable value
// either way.
CString Setting(LPCTSTR pszSection, LPCTSTR pszKey, LPCTSTR pszDefault) {
    CString value = pszDefault;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, pszSection, pszKey, pszDefault);
    return value;
}

// Without application services the value is dropped silently.
void WriteSetting(LPCTSTR pszSection, LPCTSTR pszKey, const CString& strValue) {
    if (COVAppServices* app = OVGetAppServices())
        app->WriteProfileString(pszSection, pszKey, strValue);
}

// The file's size, -1 when it is not there.
long long FileSize(const CString& strPath) {
    CFileStatus status;
    // A directory of that name counts as no file.
    if (!CFile::GetStatus(strPath, status) || (status.m_attribute & CFile::directory))
        return -1;
    // Going through DWORD keeps the result from being negative, so -1 can only mean a missing
    // file.
    return static_cast<long long>(static_cast<DWORD>(status.m_size));
}

// A file that cannot be read counts as one whose checksum fails. The caller then treats it as not
// whole, and the file exception does not end the run.
BOOL ChecksumHolds(const CString& strPath) {
    try {
        return VerifyFileChecksum(strPath);
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
}

// A text file counts when its checksum holds; a file without one when it
// has the size the list gives (any size when the list gives none).
enum class Check { checksum, size };

// The listed size is ignored for a checksum file, and the size test there only keeps a missing
// file from being opened. For the others, a listed size of 5000 accepts exactly 5000 bytes, and a
// listed size of 0 accepts whatever is there, even an empty file.
BOOL IsWhole(const CString& strPath, Check check, DWORD dwListedSize) {
    if (check == Check::checksum)
        return FileSize(strPath) >= 0 && ChecksumHolds(strPath);
    const long long size = FileSize(strPath);
    return size >= 0 && (dwListedSize == 0 || size == static_cast<long long>(dwListedSize));
}

// Posts rather than sends, so the update does not wait for the window to act. A missing or
// destroyed window, or a message number of 0, is passed over.
void Post(CWnd* pWnd, UINT nMsg) {
    if (pWnd && pWnd->m_hWnd && nMsg && ::IsWindow(pWnd->m_hWnd))
        ::PostMessage(pWnd->m_hWnd, nMsg, 0, 0);
}

void PostToPane(CWnd* pHub, int nPaneId) {
    if (!pHub || !pHub->m_hWnd)
        return;
    // Panes are found by child id under the hub, so a pane that does not exist at the moment is
    // simply skipped.
    HWND pane = ::GetDlgItem(pHub->m_hWnd, nPaneId);
    if (pane && OVPaneLoadMessage(nPaneId))
        ::PostMessage(pane, OVPaneLoadMessage(nPaneId), 0, 0);
}

} // namespace

UINT OVPaneLoadMessage(int nPaneId) {
    // Windows gives the same message number to every caller that registers the same string. The
    // strings must therefore stay spelled as the receiving windows spell them, uneven colons
    // included; tidying one here alone would cut that pane off.
    static const std::map<int, const char*> names = {
        {CUpdateProcess::paneArticleUpdates, "ArticleUpdatesWnd:LoadData"},
        {CUpdateProcess::paneMonthInBrief, "MonthInBriefWnd:LoadData"},
        {CUpdateProcess::paneWebSites, "WebSitesWnd:LoadDAta"},
        {CUpdateProcess::paneOldenDays, "EldertideWnd::LoadData"},
        {CUpdateProcess::paneSpecialReports, "OnlineLibraryWnd::LoadData"},
    };
    const auto it = names.find(nPaneId);
    return it == names.end() ? 0 : ::RegisterWindowMessage(it->second);
}

namespace {

// Collects all names before returning, so callers can delete the files without disturbing a search
// in progress. The pattern is appended directly to strFolder, which must therefore end in a
// separator. Directories are left out, and no match gives an empty list.
std::vector<CString> Matching(const CString& strFolder, LPCTSTR pszPattern) {
    std::vector<CString> names;
    WIN32_FIND_DATA found;
    HANDLE h = ::FindFirstFile(strFolder + pszPattern, &found);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (::FindNextFile(h, &found));
    ::FindClose(h);
    return names;
}

// A transfer writes into a temporary file beside its destination and renames
// it when whole; a program that died meanwhile leaves the file behind. No
// transfer runs once an update has ended, so what is left is such a file.
void RemoveTransferLeftovers(const CString& strFolder) {
    for (const CString& name : Matching(strFolder, "NET*.TMP"))
        ::DeleteFile(strFolder + name);
}

} // namespace

// Works in two passes for each pattern: the first finds the highest revision in each group, the
// second deletes the files below it. If a group holds revisions "a", "b" and "c", only "c" stays.
void CleanDownloadFolder(const CString& strFolder, BOOL bFlagFiles) {
    auto matching = [&](LPCTSTR pszPattern) { return Matching(strFolder, pszPattern); };
    if (bFlagFiles)
        for (const CString& name : matching("flg*.inc"))
            ::DeleteFile(strFolder + name);
    for (const char* pattern : {"mb*.*", "up*.*", "kx???9??.*"}) {
        // Whether names are split as "Spotlight On" names is decided by the pattern's first
        // letter, so a further pattern beginning with k would be split that way too.
        const bool spotlight = pattern[0] == 'k';
        const std::vector<CString> names = matching(pattern);
        std::map<CString, CString> newest;
        std::vector<std::pair<CString, CString>> revisions; // group, revision of each name
        for (const CString& name : names) {
            CString group, revision;
            UpdateFileRevision(name, spotlight, &group, &revision);
            revisions.emplace_back(group, revision);
            // The first name of a group creates an empty entry, which a non-empty revision then
            // replaces. The comparison is by text, not by number.
            CString& best = newest[group];
            if (revision.Compare(best) > 0)
                best = revision;
        }
        for (size_t i = 0; i < names.size(); ++i) {
            // Only a strictly lower revision goes; the highest one, and a group's only file,
            // compare equal and stay.
            if (revisions[i].second.Compare(newest[revisions[i].first]) >= 0)
                continue;
            const CString path = strFolder + names[i];
            // DeleteFile refuses a read-only file, so that attribute is cleared first and the
            // others are kept.
            const DWORD a = ::GetFileAttributes(path);
            if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_READONLY))
                ::SetFileAttributes(path, a & ~FILE_ATTRIBUTE_READONLY);
            ::DeleteFile(path);
        }
    }
}

// One run of the update: its lists, its outcome and its stop window.
class CUpdateProcess::CRun {
public:
    // m_out refers to the process's own outcome, so what the run records can be read after the run
    // is gone. The notice flag is copied here for use during the run, while the pointer is kept so
    // the caller's flag can be cleared at the end. A null pointer means no notice.
    CRun(CUpdateProcess& process, CWnd* pHub, BOOL* pbNotice)
        : m_process(process), m_cloud(process.m_cloud), m_pHost(process.m_pHost), m_pHub(pHub),
          m_pbNotice(pbNotice), m_bNotice(pbNotice && *pbNotice), m_out(process.m_outcome) {}

    void Run();

private:
    struct Item {
        CString name;
        DWORD size = 0;
        CString description;
    };
    // The values index m_items, which has four places; a new kind needs a larger array as well as
    // its own case in Wanted.
    enum class Kind { articleUpdate, briefPicture, briefText, spotlight };

    CXDatabase* Database() const;
    // Leaves the whole working part by an exception that Run catches without a message. Code after
    // a call does not run, and whatever the reader should be told must be shown before it.
    void Cancel() { AfxThrowUserException(); }
    void ReadList();
    void CheckCounts();
    std::vector<Item> Wanted(const UpdateListFiles& files, Kind kind);
    void Notice();
    void WorkOutFlagFiles();
    void Download(std::vector<Item>& items, Kind kind);
    void ApplyFlagFiles();
    void NotArrived(const CString& strDescription) { m_out.notArrived.push_back(strDescription); }
    void Finish();
    void RebuildOldenDays();
    void TellWindows();

    CUpdateProcess& m_process;
    CCloud& m_cloud;
    ICloudHost* m_pHost;
    CWnd* m_pHub;
    BOOL* m_pbNotice;
    BOOL m_bNotice;
    Outcome& m_out;
    CString m_folder;
    BOOL m_bKillFiles = TRUE;
    // Made at the start of Run and released before the windows are told to reload.
    std::unique_ptr<IOnlineStopWindow> m_pStop;
    UpdateList m_list;
    std::vector<Item> m_items[4]; // by Kind
    // In ascending increment number, the order in which they must be applied.
    std::vector<Item> m_flagFiles;
    // Exists only once all lists are worked out, since it is built from the file and byte totals.
    std::unique_ptr<CUpdateProcessStatus> m_pStatus;
    // Byte counts are shifted right so a hostile list's sizes fit the status.
    int m_nShift = 0;
};

// The database given at construction wins; otherwise the data services are asked anew at each
// call. The result may be null, which WorkOutFlagFiles reports as a failure and RebuildOldenDays
// takes as nothing to do.
CXDatabase* CUpdateProcess::CRun::Database() const {
    if (m_process.m_pDatabase)
        return m_process.m_pDatabase;
    CDataServices* services = GetDataServices();
    return services ? services->GetDatabase() : nullptr;
}

void CUpdateProcess::CRun::ReadList() {
    // The name of the list file can be changed by a setting; by default it is online.upd in the
    // download folder.
    const CString path = m_folder + Setting("Online", "online.upd", "online.upd");
    CTextFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    CString line;
    // Reading ends at the list's end line or at the end of the file, whichever comes first. The
    // stop window is asked at every line, so the reader can stop during a long list.
    while (file.ReadLine(line)) {
        if (IsUpdateListEnd(line))
            break;
        if (m_pStop->CheckForStop())
            Cancel();
        AddUpdateListLine(m_list, line);
    }
    file.Close();
}

// Must run before Wanted, which uses one index for both names and sizes and would read past the
// end of a shorter size list. Month In Brief texts and pictures must also be equal in number. Only
// the first mismatch found is reported.
void CUpdateProcess::CRun::CheckCounts() {
    const UpdateList& l = m_list;
    LPCTSTR message = nullptr;
    if (l.articleUpdates.names.size() != l.articleUpdates.sizes.size())
        message = "Invalid online.upd format.  Missing Article Update file size information.";
    else if (l.briefTexts.names.size() != l.briefTexts.sizes.size())
        message = "Invalid online.upd format.  Missing Month-In-Brief file size information.";
    else if (l.briefPictures.sizes.size() != l.briefPictures.names.size() ||
             l.briefTexts.names.size() != l.briefPictures.names.size())
        message = "Invalid online.upd format.  Missing Month-In-Brief graphic size information.";
    else if (l.spotlights.names.size() != l.spotlights.sizes.size())
        message = "Invalid online.upd format.  Missing \"Spotlight On\" file size information.";
    if (message) {
        Box(message);
        Cancel();
    }
}

// Returns the listed files of one kind that are not yet whole in the download folder, in list
// order. Names that fail their kind's test go to notArrived instead.
std::vector<CUpdateProcess::CRun::Item> CUpdateProcess::CRun::Wanted(const UpdateListFiles& files,
                                                                     Kind kind) {
    std::vector<Item> items;
    for (size_t i = 0; i < files.names.size(); ++i) {
        Item item{files.names[i], files.sizes[i], CString()};
        UpdateFileName n;
        BOOL named = IsPlainObjectName(item.name);
        switch (kind) {
        case Kind::articleUpdate:
            named = named && ParseDatedName(item.name, &n);
            item.description.Format("%s %d Update", static_cast<LPCTSTR>(UpdateMonthName(n.month)),
                                    n.year);
            break;
        case Kind::briefText:
            named = named && ParseDatedName(item.name, &n);
            item.description.Format("%s %d Month In Brief",
                                    static_cast<LPCTSTR>(UpdateMonthName(n.month)), n.year);
            break;
        case Kind::briefPicture:
            // A picture's name only has to be a plain object name, as no date is read from it; all
            // pictures therefore share one description.
            item.description = "Month-In-Brief picture";
            break;
        case Kind::spotlight:
            named = named && ParseSpotlightName(item.name, &n);
            item.description.Format("%s %d Spotlight On Orvalen",
                                    static_cast<LPCTSTR>(UpdateMonthName(n.month)), n.year);
            break;
        }
        // A name that is no file of its kind is never fetched, nor its digits
        // looked up; the run then is not complete.
        if (!named) {
            CString text;
            text.Format("%s (not a valid file name)", static_cast<LPCTSTR>(item.name));
            NotArrived(text);
            continue;
        }
        const Check check =
            kind == Kind::articleUpdate || kind == Kind::briefText ? Check::checksum : Check::size;
        // A file left whole by an earlier run is not fetched again. A picture listed with 5000
        // bytes is skipped if 5000 are on disk and fetched if there are only 3000.
        if (IsWhole(m_folder + item.name, check, item.size))
            continue;
        items.push_back(item);
    }
    return items;
}

void CUpdateProcess::CRun::Notice() {
    // Year and month of every waiting text, ascending, once each.
    std::vector<CString> codes;
    for (Kind kind : {Kind::articleUpdate, Kind::briefText})
        for (const Item& item : m_items[static_cast<int>(kind)]) {
            // Takes the six digits after the two-letter prefix: a name starting "up200103" gives
            // "200103". With the year first, sorting as text is sorting by date. Wanted has
            // already rejected names that do not parse as dated.
            const CString code = item.name.Mid(2, 6);
            const auto at = std::lower_bound(
                codes.begin(), codes.end(), code,
                [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
            // The binary search gives the place that keeps the codes sorted. If the code is there
            // already, as when a month has both an article update and a Month In Brief, the month
            // is not listed twice.
            if (at == codes.end() || *at != code)
                codes.insert(at, code);
        }
    CUpdateNoticeDlg dlg;
    for (const CString& code : codes) {
        CString line;
        // "200103" splits into month 03 and year 2001, shown as the month's name followed by the
        // year.
        line.Format("%s %s", static_cast<LPCTSTR>(UpdateMonthName(atoi(code.Right(2)))),
                    static_cast<LPCTSTR>(code.Left(4)));
        dlg.m_items.Add(line);
    }
    // Comes before the setting is written, so cancelling leaves the sleep time as it was even if
    // the box is ticked.
    if (m_process.RunNotice(dlg) == IDCANCEL)
        Cancel();
    if (dlg.m_bDoNotShowAgain) {
        // Counts from midnight at the start of today, not from the present hour: a notice answered
        // on the afternoon of 1 January sleeps until 31 January at 0:00.
        const CTime now = CTime::GetCurrentTime();
        const CTime midnight(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
        WriteSetting(kEdition, "Update Notice Sleep",
                     UpdateTimeText((midnight + CTimeSpan(30, 0, 0, 0)).GetTime()));
    }
}

// Lists the increments after the last one applied, up to the newest the list names. An unusable
// name or database leaves the list empty and marks the update incomplete, but the other downloads
// go on; too few sizes end the run.
void CUpdateProcess::CRun::WorkOutFlagFiles() {
    if (m_list.newestFlag.IsEmpty())
        return;
    UpdateFileName newest;
    if (!ParseFlagIncrementName(m_list.newestFlag, &newest)) {
        CString text;
        text.Format("Flag increment files (%s is not a valid file name)",
                    static_cast<LPCTSTR>(m_list.newestFlag));
        NotArrived(text);
        return;
    }
    long last = 0;
    CXDatabase* db = Database();
    try {
        // A missing database is thrown into the same handler as a failing query, so both get the
        // same message.
        if (!db)
            AfxThrowUserException();
        last = LastFlagIncrement(db);
    } catch (CException* e) {
        e->Delete();
        Box("Unable to updata flag file data: database access failed.");
        NotArrived("Flag increment files (the database could not be opened)");
        return;
    }
    // Nothing to fetch when the database is level with the list or ahead of it.
    if (last >= newest.number)
        return;
    // With 12 applied and 15 the newest, three files are needed: 13, 14 and 15.
    const size_t count = static_cast<size_t>(newest.number - last);
    if (m_list.flagSizes.size() < count) {
        Box("Invalid online.upd format.  Missing flag increment file size information.");
        Cancel();
    }
    // The sizes run from the newest backwards while the files are queued oldest first. With newest
    // 15, file 13 takes size 2, file 14 size 1 and file 15 size 0. Sizes for older increments are
    // left unused.
    for (long n = last + 1; n <= newest.number; ++n)
        m_flagFiles.push_back({FlagIncrementName(n),
                               m_list.flagSizes[static_cast<size_t>(newest.number - n)],
                               "Flag Increment File"});
}

// Fetches the files one by one. A failed file is noted and the reader is asked whether to go on;
// OK moves to the next file, Cancel ends the run.
void CUpdateProcess::CRun::Download(std::vector<Item>& items, Kind kind) {
    const Check check =
        kind == Kind::articleUpdate || kind == Kind::briefText ? Check::checksum : Check::size;
    for (const Item& item : items) {
        BOOL ok =
            m_cloud.DownloadFile(m_pStop.get(), item.name, item.description, m_pStatus.get(), TRUE);
        // A failed download may be a failure or the reader's stop; asking the stop window tells
        // them apart, so a stop does not lead to the question below.
        if (!ok && m_pStop->CheckForStop())
            Cancel();
        if (ok && !IsWhole(m_folder + item.name, check, item.size)) {
            // What arrived is not the file the list names: it goes, and is
            // fetched again next time.
            ::DeleteFile(m_folder + item.name);
            CString text;
            text.Format("The %s file arrived incomplete.", static_cast<LPCTSTR>(item.description));
            Box(text);
            ok = FALSE;
        }
        // Only texts set a flag, because TellWindows has no message for pictures or "Spotlight On"
        // articles.
        if (ok) {
            if (kind == Kind::articleUpdate)
                m_out.articleUpdatesDownloaded = TRUE;
            else if (kind == Kind::briefText)
                m_out.monthInBriefDownloaded = TRUE;
        } else {
            NotArrived(item.description);
            if (Box("Continue with Update process?", MB_OKCANCEL) == IDCANCEL)
                Cancel();
        }
        // Progress moves on after a failed file too, since the totals counted it.
        m_pStatus->NextFile();
        m_pStatus->AddBytes(static_cast<int>(item.size >> m_nShift));
    }
}

// Fetches and applies each increment before turning to the next, so a stop part way leaves an
// unbroken series applied. Each file's bytes are counted twice, once for arriving and once for
// being applied, matching the doubled total in Run.
void CUpdateProcess::CRun::ApplyFlagFiles() {
    CXDatabase* db = Database();
    for (size_t i = 0; i < m_flagFiles.size(); ++i) {
        const Item& item = m_flagFiles[i];
        const CString path = m_folder + item.name;
        const int bytes = static_cast<int>(item.size >> m_nShift);
        m_pStop->SetStatusText(m_pStatus->GetText(0));
        // A whole file kept from an earlier run is applied without being fetched again.
        if (!IsWhole(path, Check::checksum, item.size)) {
            BOOL ok = m_cloud.DownloadFile(m_pStop.get(), item.name, item.description,
                                           m_pStatus.get(), TRUE);
            if (!ok && m_pStop->CheckForStop())
                Cancel();
            // A file cut short is never applied (its checksum fails).
            if (ok && !IsWhole(path, Check::checksum, item.size)) {
                ::DeleteFile(path);
                ok = FALSE;
            }
            if (!ok) {
                // The increments go in order: the rest wait for the next update.
                for (size_t j = i; j < m_flagFiles.size(); ++j)
                    NotArrived(m_flagFiles[j].description + " " + m_flagFiles[j].name);
                // Returns rather than cancels, so the "Spotlight On" articles are still fetched
                // and Finish lists what is lacking.
                return;
            }
        }
        m_pStatus->AddBytes(bytes);
        m_pStop->SetStatusText(m_pStatus->GetText(0));
        {
            CFlagFileParser parser(db);
            if (!parser.ParseFile(path, m_pStop.get(), m_pStatus.get())) {
                // A stop by the reader needs no message; only a refusal with a reason is shown.
                // Either way the run ends here, as later increments must not be applied over a
                // gap.
                if (!parser.WasStopped() && !parser.GetRefusal().IsEmpty()) {
                    CString text;
                    text.Format("The flag increment file %s could not be applied: %s.",
                                static_cast<LPCTSTR>(item.name),
                                static_cast<LPCTSTR>(parser.GetRefusal()));
                    Box(text);
                }
                Cancel();
            }
            if (m_pStop->CheckForStop())
                Cancel();
        }
        // Set after each file, not at the end, so that a cancel during a later file still makes
        // TellWindows reload the windows that show flag data.
        m_out.flagDataChanged = TRUE;
        if (m_bKillFiles)
            ::DeleteFile(path);
        m_pStatus->AddBytes(bytes);
        m_pStatus->NextFile();
    }
}

// Reached only when no step cancelled. An empty notArrived decides that the update is complete, so
// each step that passes over a file must have noted it there.
void CUpdateProcess::CRun::Finish() {
    CWnd* main = m_pHost ? m_pHost->GetMainWindow() : AfxGetMainWnd();
    CString status;
    if (m_out.notArrived.empty()) {
        m_out.complete = TRUE;
        SetLastUpdateTime(CTime::GetCurrentTime());
        status = "Download complete.";
    } else {
        // A partial update is not recorded: the update age and the notice
        // keep asking for the rest.
        CString text = "The update is not complete.  These files did not arrive:\n";
        for (const CString& what : m_out.notArrived)
            text += "\n" + what;
        text += "\n\nUse Update Now again to fetch them.";
        Box(text, MB_OK | MB_ICONEXCLAMATION);
        status = "Update not complete.";
    }
    if (main && main->m_hWnd) {
        // The string travels with the posted message and belongs to the receiver once the post
        // succeeds; it is deleted here only if the post fails.
        auto* text = new CString(status);
        if (!::PostMessage(main->m_hWnd, WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text)))
            delete text;
    }
}

void CUpdateProcess::CRun::RebuildOldenDays() {
    CXDatabase* db = Database();
    if (!db)
        return;
    if (m_pStop)
        m_pStop->SetStatusText("Building 'Olden Days' list.");
    if (m_pHost)
        m_pHost->SetWaitCursor(true);
    RebuildEldertideList(db);
    if (m_pStop) {
        m_pStop->ClearStatusText();
        m_pStop->ResetProgress();
    }
    if (m_pHost)
        m_pHost->SetWaitCursor(false);
}

// Goes by the outcome flags alone, so it is also right after a cancelled run: what did arrive or
// was applied is announced. Hub panes get their load messages, and other windows are reached
// through the main window.
void CUpdateProcess::CRun::TellWindows() {
    CWnd* main = m_pHost ? m_pHost->GetMainWindow() : AfxGetMainWnd();
    if (m_out.flagDataChanged) {
        for (int pane : {paneOldenDays, paneSpecialReports, paneWebSites})
            PostToPane(m_pHub, pane);
        OVSendToAllWindows(main, g_nUpdateFlagFileMsg, 0, 0);
    }
    if (m_out.articleUpdatesDownloaded) {
        PostToPane(m_pHub, paneArticleUpdates);
        OVSendToAllWindows(main, g_nUpdateMiniArticlesMsg, 0, 0);
    }
    if (m_out.monthInBriefDownloaded)
        PostToPane(m_pHub, paneMonthInBrief);
}

void CUpdateProcess::CRun::Run() {
    OVRegisterOnlineMessages();
    // The outcome belongs to the process and may still hold an earlier run's results.
    m_out = Outcome{};
    if (COVAppServices* app = OVGetAppServices())
        m_folder = app->GetDownloadFolder();
    // Downloads are cleaned up unless the setting reads FALSE, in upper or lower case; a missing
    // setting counts as TRUE.
    m_bKillFiles = Setting("Online", "KillFiles", "TRUE").CompareNoCase("FALSE") != 0;
    BOOL ended = FALSE; // the working part ran to its end
    try {
        if (m_pHost)
            m_pStop = m_pHost->MakeStopWindow();
        // Covers both no host and a host that supplies no window, so the steps below can use
        // m_pStop without testing it.
        if (!m_pStop)
            m_pStop = MakePumpOnlyStopWindow();
        // If the check fails, the working part still counts as run to its end: the outcome is then
        // neither checked, complete nor cancelled.
        if (m_cloud.CheckForUpdates(m_pStop.get())) {
            m_out.checked = TRUE;
            if (m_pStop->CheckForStop())
                Cancel();
            ReadList();
            CheckCounts();
            m_items[int(Kind::articleUpdate)] = Wanted(m_list.articleUpdates, Kind::articleUpdate);
            m_items[int(Kind::briefPicture)] = Wanted(m_list.briefPictures, Kind::briefPicture);
            m_items[int(Kind::briefText)] = Wanted(m_list.briefTexts, Kind::briefText);
            m_items[int(Kind::spotlight)] = Wanted(m_list.spotlights, Kind::spotlight);
            // Without new texts there is nothing to announce, but pending
            // flag increments and "Spotlight On" articles still come.
            if (m_bNotice && !(m_items[int(Kind::articleUpdate)].empty() &&
                               m_items[int(Kind::briefText)].empty()))
                Notice();
            WorkOutFlagFiles();
            int files = static_cast<int>(m_flagFiles.size());
            long long bytes = 0;
            for (const std::vector<Item>& items : m_items)
                for (const Item& item : items) {
                    ++files;
                    bytes += item.size;
                }
            // Each increment is counted for download and again for applying, as ApplyFlagFiles
            // reports it.
            for (const Item& item : m_flagFiles)
                bytes += 2ll * item.size;
            // Finds the smallest shift that brings the total within half of INT_MAX, 1073741823. A
            // total of 4000000000 gives 2000000000 after one shift, still too large, and
            // 1000000000 after two, so the shift is 2. Each item is shifted by the same amount,
            // rounding down, so the parts cannot add up to more than the total.
            while ((bytes >> m_nShift) > INT_MAX / 2)
                ++m_nShift;
            m_pStatus =
                std::make_unique<CUpdateProcessStatus>(files, static_cast<int>(bytes >> m_nShift));
            Download(m_items[int(Kind::articleUpdate)], Kind::articleUpdate);
            Download(m_items[int(Kind::briefPicture)], Kind::briefPicture);
            Download(m_items[int(Kind::briefText)], Kind::briefText);
            ApplyFlagFiles();
            Download(m_items[int(Kind::spotlight)], Kind::spotlight);
            Finish();
        }
        ended = TRUE;
    } catch (CUserException* e) {
        // Cancel ends up here. Nothing is shown, as the step that gave up has already said what it
        // had to. This handler and the next two must stand before the one for CException, their
        // base class, which would otherwise take their exceptions.
        e->Delete();
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CMemoryException* e) {
        Box("Update process failed: insufficient memory.", MB_OK | MB_ICONEXCLAMATION);
        e->Delete();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    if (!ended)
        m_out.cancelled = TRUE;
    // The Olden Days list follows the flag data: also after a cancel, which
    // keeps the files applied so far, and after a run that ended without
    // its rebuild (a program killed), whose files are not applied again.
    try {
        // Has its own try block, so a failing rebuild is reported but does not keep the steps
        // below from running.
        if (m_out.checked)
            RebuildOldenDays();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    // The stop window goes before other windows are told to reload; nothing after this point can
    // be stopped.
    m_pStop.reset();
    TellWindows();
    // Also removes flag increment files that were fetched but not applied; the database does not
    // count them as applied, so a later update fetches them again.
    if (m_bKillFiles)
        CleanDownloadFolder(m_folder, TRUE);
    RemoveTransferLeftovers(m_folder);
    if (m_pbNotice)
        *m_pbNotice = FALSE;
    // Comes last and after every outcome, so the hub hears of the date once the run's other work
    // is done.
    Post(m_pHub, g_nUpdateLastUpdateMsg);
}

CUpdateProcess::CUpdateProcess(CCloud& cloud, ICloudHost* pHost, CXDatabase* pDatabase)
    : m_cloud(cloud), m_pHost(pHost), m_pDatabase(pDatabase) {}

// Virtual, so a derived class can answer the notice without opening a window. The dialog comes
// with its months filled in, and its check box is read after this returns.
INT_PTR CUpdateProcess::RunNotice(CUpdateNoticeDlg& dlg) {
    return dlg.DoModal();
}

// The lists, the stop window and the status go with the CRun when this returns; only the outcome
// stays, until the next run resets it.
void CUpdateProcess::RunUpdate(CWnd* pHub, BOOL* pbNotice) {
    CRun run(*this, pHub, pbNotice);
    run.Run();
}
