#pragma once
// The article-update files of the download folder as the What's Online
// windows read them: every up*.* whose checksum fails is deleted, of the files
// that share their first eight characters (without regard to case) only the
// greatest revision (the last three characters) is read, and the kept files
// come in the order of those eight characters.
//
// Checking and reading a file costs far more than listing the folder, and the
// article window asks on every article it opens; so the files are kept as read
// while their name, size and time of last write stay the same. The article
// window's tab and the hub's Article Updates pane share one such cache, so
// that whichever reads second finds the files read. Without the cache every
// scan checks and reads every file again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/whatson/ArticleUpdateFile.h"
#include "platform/afx/afx.h"

// The files as checked and read, by folder and name.
class CArticleUpdateCache {
public:
    struct Entry {
        DWORD sizeLow = 0, sizeHigh = 0;
        FILETIME written{};
        BOOL valid = FALSE;
        // Set once the file was read to its end.
        std::shared_ptr<CArticleUpdateFile> file;
    };
    // The entries of one folder (ending in a backslash), by file name.
    std::map<std::string, Entry>& Folder(const CString& strFolder);
    void Clear() { m_folders.clear(); }

private:
    std::map<std::string, std::map<std::string, Entry>> m_folders;
};

class CArticleUpdateFolder {
public:
    // pShared: the cache this folder shares with other readers; with none
    // (or without bCache) the folder keeps its own.
    explicit CArticleUpdateFolder(BOOL bCache = TRUE,
                                  std::shared_ptr<CArticleUpdateCache> pShared = nullptr);

    // Lists the folder (ending in a backslash) and brings the kept files up to
    // date. FALSE when it holds no up*.* file. A file error other than a
    // delete refused for want of access raises the file exception; a file that
    // cannot be read to its end keeps the lines read before the error.
    BOOL Scan(const CString& strFolder);
    // The kept files of the last scan, in order.
    const std::vector<const CArticleUpdateFile*>& GetFiles() const { return m_files; }
    // Their names, in the same order.
    const std::vector<CString>& GetNames() const { return m_names; }
    // How many files the last scan checked or read from the disk.
    int GetFilesRead() const { return m_nRead; }

private:
    using Entry = CArticleUpdateCache::Entry;

    BOOL m_bCache;
    std::shared_ptr<CArticleUpdateCache> m_pCache;
    // The files of the last scan live while this folder shows them, even when
    // another reader's scan drops them from the cache.
    std::vector<std::shared_ptr<CArticleUpdateFile>> m_held;
    std::vector<const CArticleUpdateFile*> m_files;
    std::vector<CString> m_names;
    int m_nRead = 0;
};
