/*
 * Keeps a short list of article references in memory with the oldest at the front, and mirrors it
 * to numbered profile keys with the newest at key 1. Read loads the list, Update moves an article
 * to the end and marks the list dirty, and Flush writes what differs. m_written links Read and
 * Flush by remembering the value of each key.
 */
#include "articles/window/RecentArticles.h"

#include <cstdlib>

#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"

namespace {

constexpr const char* kSection = "ARTICLES";

CString Key(int n) {
    CString key;
    key.Format("%d", n);
    return key;
}

} // namespace

void CRecentArticles::Read(const COVAppServices* pApp) {
    m_entries.clear();
    m_written.fill(std::nullopt);
    m_bDirty = FALSE;
    if (!pApp)
        return;
    // Key 5 is read first so that key 1, the newest, ends up at the back, where Update also adds.
    for (int n = kMaxEntries; n >= 1; --n) {
        CString value;
        pApp->GetProfileString(&value, kSection, Key(n), "");
        m_written[static_cast<size_t>(n - 1)] = value;
        const int space = value.Find(' ');
        // A value without a space names no article.
        if (value.IsEmpty() || space < 0)
            continue;
        const long rin = std::atol(value.Left(space));
        if (rin == 0)
            continue;
        auto ref = std::make_unique<CReference>(rin, "");
        ref->SetTitle(value.Mid(space + 1).Left(kTitleLength));
        m_entries.push_back(std::move(ref));
    }
}

BOOL CRecentArticles::Update(const CReference* pRef) {
    if (!pRef)
        return FALSE;
    // The old entry goes before the size check, so reopening B in A B C D E gives A C D E B and
    // drops nothing.
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if ((*it)->GetRin() == pRef->GetRin()) {
            m_entries.erase(it);
            break;
        }
    if (m_entries.size() >= kMaxEntries)
        m_entries.erase(m_entries.begin());
    m_entries.emplace_back(pRef->Clone());
    m_bDirty = TRUE;
    return TRUE;
}

void CRecentArticles::Flush(COVAppServices* pApp) {
    if (!m_bDirty || !pApp)
        return;
    std::array<CString, kMaxEntries> values;
    size_t key = 0;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        // A skipped article uses up no key: 12000000, 500, 400 from the newest puts 500 under key
        // 1 and 400 under key 2, and keys 3 to 5 become blank.
        if ((*it)->GetRin() >= kLocalRinLimit)
            continue;
        values[key++].Format("%ld %s", (*it)->GetRin(), static_cast<LPCTSTR>((*it)->GetTitle()));
    }
    BOOL failed = FALSE;
    for (size_t n = 0; n < values.size(); ++n) {
        if (m_written[n] && *m_written[n] == values[n])
            continue;
        if (pApp->WriteProfileString(kSection, Key(static_cast<int>(n) + 1), values[n]))
            m_written[n] = values[n];
        else
            failed = TRUE;
    }
    // A refused write is tried again at the next calm moment.
    m_bDirty = failed;
}

CStringArray* CRecentArticles::GetTitles() const {
    auto* titles = new CStringArray;
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it)
        titles->Add((*it)->GetTitle());
    return titles;
}

const CReference* CRecentArticles::GetRecent(int n) const {
    const int count = GetCount();
    if (n < 0 || n >= count)
        return nullptr;
    return m_entries[static_cast<size_t>(count - n - 1)].get();
}
