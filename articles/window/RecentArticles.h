#pragma once
// The five articles read last, oldest first, none twice, kept in the
// profile's "ARTICLES" section as keys "1" (the newest) to "5", each
// "<number> <title>". Articles of 10,000,000 and up stay in the list but are
// not written.
#include <memory>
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
    // Records the article (a clone of pRef) as the newest and rewrites the
    // settings; FALSE (nothing done) without a reference.
    BOOL Update(const CReference* pRef, COVAppServices* pApp);
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // A new array of the titles, newest first; the caller owns it.
    CStringArray* GetTitles() const;
    // The n-th most recent (0 the newest), or NULL.
    const CReference* GetRecent(int n) const;

private:
    void Write(COVAppServices* pApp) const;

    std::vector<std::unique_ptr<CReference>> m_entries;
};
