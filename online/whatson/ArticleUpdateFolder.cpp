/*
 * Keeps the parsed update files of a download folder in step with the disk at the least cost. Scan
 * lists the folder, reuses or renews the checksum verdict of each file, picks one revision per key
 * and parses the picks not yet held. Verdicts and parsed files live in a CArticleUpdateCache that
 * several folders may share, while m_held, m_files and m_names describe this folder's last scan
 * and run in parallel.
 */
#include "online/whatson/ArticleUpdateFolder.h"

#include <algorithm>

#include "core/app/TextFile.h"
#include "platform/fs/find.h"

namespace {

std::string Key(const CString& s) {
    return std::string(s.GetString(), static_cast<size_t>(s.GetLength()));
}

bool SameFile(const WIN32_FIND_DATA& found, DWORD sizeLow, DWORD sizeHigh, const FILETIME& t) {
    return found.nFileSizeLow == sizeLow && found.nFileSizeHigh == sizeHigh &&
           found.ftLastWriteTime.dwLowDateTime == t.dwLowDateTime &&
           found.ftLastWriteTime.dwHighDateTime == t.dwHighDateTime;
}

} // namespace

// The first request for a folder creates an empty map. The reference stays good while other
// folders are added, but not past Clear.
std::map<std::string, CArticleUpdateCache::Entry>&
CArticleUpdateCache::Folder(const CString& strFolder) {
    // One download folder, however its name is spelt.
    CString key = strFolder;
    key.MakeUpper();
    return m_folders[Key(key)];
}

// A folder without caching must not take the shared cache, because its Scan clears the one it
// holds and would drop the other readers' entries.
CArticleUpdateFolder::CArticleUpdateFolder(BOOL bCache,
                                           std::shared_ptr<CArticleUpdateCache> pShared)
    : m_bCache(bCache),
      m_pCache(bCache && pShared ? std::move(pShared) : std::make_shared<CArticleUpdateCache>()) {}

BOOL CArticleUpdateFolder::Scan(const CString& strFolder) {
    m_files.clear();
    m_names.clear();
    m_held.clear();
    m_nRead = 0;
    if (!m_bCache)
        m_pCache->Clear();
    std::map<std::string, Entry>& entries = m_pCache->Folder(strFolder);

    std::vector<WIN32_FIND_DATA> listed;
    WIN32_FIND_DATA found;
    HANDLE h = ::FindFirstFile(strFolder + "up*.*", &found);
    if (h == INVALID_HANDLE_VALUE) {
        // Finding no match also forgets what was cached for the folder; the lists of the last scan
        // are already empty here.
        entries.clear();
        return FALSE;
    }
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            listed.push_back(found);
    } while (::FindNextFile(h, &found));
    ::FindClose(h);

    // Only files still listed are carried over, so the swap below drops the entries of files that
    // have gone. An exception before the swap leaves the old entries untouched.
    std::map<std::string, Entry> kept;
    // Per key (the first eight characters in capitals): the greatest revision.
    struct Pick {
        CString name, version;
    };
    std::map<std::string, Pick> best;
    for (const WIN32_FIND_DATA& f : listed) {
        const CString name = f.cFileName;
        const CString path = strFolder + name;
        auto old = entries.find(Key(name));
        Entry e;
        // An unchanged size and time reuse the earlier verdict, even a failed one. Otherwise the
        // fresh Entry has a null file, which forces a new read if the file is picked.
        if (old != entries.end() &&
            SameFile(f, old->second.sizeLow, old->second.sizeHigh, old->second.written)) {
            e = old->second;
        } else {
            e.sizeLow = f.nFileSizeLow;
            e.sizeHigh = f.nFileSizeHigh;
            e.written = f.ftLastWriteTime;
            ++m_nRead;
            e.valid = VerifyFileChecksum(path);
            if (!e.valid) {
                try {
                    CFile::Remove(path);
                    continue;
                } catch (CFileException* ex) {
                    // A file in use stays; it is checked again when it changes.
                    if (ex->m_cause != CFileException::accessDenied)
                        throw;
                    ex->Delete();
                }
            }
        }
        // A bad file that could not be deleted is remembered too, so the next scan neither checks
        // it nor tries to delete it while it stays unchanged.
        kept[Key(name)] = e;
        if (!e.valid)
            continue;
        CString upper = name.Left(8);
        upper.MakeUpper();
        const CString version = name.Right(3);
        auto& pick = best[Key(upper)];
        // Revisions compare as text: of "UPABCDEF.002" and "upabcdef.010" both have the key
        // "UPABCDEF", and "010" wins. On a tie the file listed first stays.
        if (pick.name.IsEmpty() || pick.version.Compare(version) < 0)
            pick = {name, version};
    }
    entries.swap(kept);

    // std::map orders the capitalised keys, which is their order without
    // regard to case.
    for (auto& [key, pick] : best) {
        Entry& e = entries[Key(pick.name)];
        if (!e.file) {
            auto file = std::make_shared<CArticleUpdateFile>();
            // A new file that is picked counts twice, once for its check and once for this read; a
            // superseded revision is checked but not read.
            ++m_nRead;
            try {
                file->Read(strFolder + pick.name);
                // Set only after Read returns, so a partly read file is held by m_held alone and
                // the null e.file makes the next scan try again.
                e.file = file;
            } catch (CFileException* ex) {
                // What was read stays for this scan; the next reads it again.
                ex->Delete();
            }
            m_held.push_back(std::move(file));
        } else {
            m_held.push_back(e.file);
        }
        // The pointer survives the growth of m_held, which moves the shared_ptrs and not the
        // files. The next Scan lets go of them, so callers must fetch GetFiles again after it.
        m_files.push_back(m_held.back().get());
        m_names.push_back(pick.name);
    }
    return TRUE;
}
