#pragma once
// The five articles read last, oldest first, none twice, kept in the
// profile's "ARTICLES" section as keys "1" (the newest) to "5", each
// "<number> <title>". Articles of 10,000,000 and up stay in the list but are
// not written.
//
// Every profile write replaces the whole file on the disk, so an open only
// records the article; the owner writes the list out at a calm moment (idle
// time, closing), and then only the keys whose value changed.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/afx/afx.h"

class COVAppServices;
class CReference;

class CRecentArticles {
public:
    enum { kMaxEntries = 5, kTitleLength = 127 };
    enum : long { kLocalRinLimit = 10000000 };

    // Fills the list from the settings.
    void Read(const COVAppServices* pApp);
    // Records the article (a clone of pRef) as the newest; FALSE (nothing
    // done) without a reference.
    BOOL Update(const CReference* pRef);
    // Writes the keys that differ from what the settings hold since the last
    // read or write; nothing when the list did not change.
    void Flush(COVAppServices* pApp);
    BOOL IsDirty() const { return m_bDirty; }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // A new array of the titles, newest first; the caller owns it.
    CStringArray* GetTitles() const;
    // The n-th most recent (0 the newest), or NULL.
    const CReference* GetRecent(int n) const;

private:
    std::vector<std::unique_ptr<CReference>> m_entries;
    // The values of keys "1" to "5" as read or last written; unknown at first.
    std::array<std::optional<CString>, kMaxEntries> m_written;
    BOOL m_bDirty = FALSE;
};
