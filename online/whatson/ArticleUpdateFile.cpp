/*
 * Turns the text of one article-update file into lists that can be searched by article number or
 * update code. ReadLines hands the lines of each section to AddArticleLine or AddUpdateLine, which
 * split them, append a record and note its position in a map. The maps and the answers stored by
 * FindArticleUpdates hold positions in m_articles and m_updates, so records must not be moved or
 * removed. The file has to be read before the first FindArticleUpdates, since later lines do not
 * refresh a stored answer.
 */
#include "online/whatson/ArticleUpdateFile.h"

#include <algorithm>

#include "core/app/TextFile.h"
#include "core/data/Rin.h"

namespace {

// Codes are stored and looked up through this one key, so "ab1" finds a line written as "AB1".
std::string UpperKey(const CString& s) {
    CString upper = s;
    upper.MakeUpper();
    return std::string(upper.GetString(), static_cast<size_t>(upper.GetLength()));
}

} // namespace

BOOL IsChecksumLine(const CString& line) {
    return line.GetLength() >= 8 && line.Left(8).CompareNoCase("Checksum") == 0;
}

// The result holds at least one field, so callers may take fields[0] unchecked. Empty fields keep
// their place: "A||B" gives "A", "" and "B", and "A|" gives "A" and "".
std::vector<CString> SplitUpdateFields(const CString& line) {
    std::vector<CString> fields;
    int start = 0;
    for (;;) {
        const int bar = line.Find('|', start);
        if (bar < 0) {
            fields.push_back(line.Mid(start));
            return fields;
        }
        fields.push_back(line.Mid(start, bar - start));
        start = bar + 1;
    }
}

void CArticleUpdateFile::AddArticleLine(const CString& line) {
    std::vector<CString> fields = SplitUpdateFields(line);
    ArticleUpdateArticleLine a;
    a.heading = fields[0];
    if (fields.size() > 1) {
        a.articleCode = fields[1];
        // With exactly two fields begin() + 2 equals end() and the list stays empty; the size test
        // above keeps the iterator in range.
        a.updateCodes.assign(fields.begin() + 2, fields.end());
        try {
            a.nArticleRin = CRin(a.articleCode, FALSE).GetNumber();
        } catch (CRinException* e) {
            // The line is kept with kBadCode rather than dropped, so that GetFirstBadArticle can
            // point to it.
            e->Delete();
            a.nArticleRin = kBadCode;
        }
    }
    const int index = static_cast<int>(m_articles.size());
    if (a.nArticleRin == kBadCode && m_nFirstBad < 0)
        m_nFirstBad = index;
    // After the first bad line, good ones still go into m_articles but no longer into the map,
    // which is how FindArticle stops at the fault.
    if (a.nArticleRin != kBadCode && a.nArticleRin != 0 && m_nFirstBad < 0)
        m_byArticle[a.nArticleRin].push_back(index);
    m_articles.push_back(std::move(a));
}

void CArticleUpdateFile::AddUpdateLine(const CString& line) {
    std::vector<CString> fields = SplitUpdateFields(line);
    ArticleUpdateLine u;
    u.code = fields[0];
    if (fields.size() > 1)
        u.title = fields[1];
    if (fields.size() > 2)
        u.text = fields[2];
    // The size before the push is the position the record is about to take. A repeated code adds a
    // position and replaces nothing.
    m_byCode[UpperKey(u.code)].push_back(static_cast<int>(m_updates.size()));
    m_updates.push_back(std::move(u));
}

template <class NextLine> void CArticleUpdateFile::ReadLines(NextLine next) {
    CString line;
    // Article lines up to the empty line (or a checksum line, when a file
    // has no update section at all).
    while (next(line) && !line.IsEmpty() && !IsChecksumLine(line))
        if (line[0] != ';')
            AddArticleLine(line);
    // Going on after a checksum line would take whatever follows it for update lines.
    if (IsChecksumLine(line))
        return;
    while (next(line) && !line.IsEmpty() && !IsChecksumLine(line))
        if (line[0] != ';')
            AddUpdateLine(line);
}

void CArticleUpdateFile::Read(LPCTSTR pszPath) {
    CTextFile file(pszPath, CFile::modeRead | CFile::shareDenyWrite);
    ReadLines([&file](CString& line) { return file.ReadLine(line); });
}

const std::vector<int>* CArticleUpdateFile::FindArticle(long nRin) const {
    auto it = m_byArticle.find(nRin);
    return it == m_byArticle.end() ? nullptr : &it->second;
}

const std::vector<int>* CArticleUpdateFile::FindUpdates(const CString& strCode) const {
    auto it = m_byCode.find(UpperKey(strCode));
    return it == m_byCode.end() ? nullptr : &it->second;
}

const std::vector<int>* CArticleUpdateFile::FindArticleUpdates(long nRin) const {
    if (auto done = m_updatesOf.find(nRin); done != m_updatesOf.end())
        return &done->second;
    const std::vector<int>* lines = FindArticle(nRin);
    if (!lines)
        return nullptr;
    std::vector<int> updates;
    for (int a : *lines)
        for (const CString& code : m_articles[static_cast<size_t>(a)].updateCodes)
            if (const std::vector<int>* found = FindUpdates(code))
                updates.insert(updates.end(), found->begin(), found->end());
    // Two article lines may name the same code: positions 2, 0, 2 become 0, 2. unique drops only
    // equal neighbours, so the sort must come first.
    std::sort(updates.begin(), updates.end());
    updates.erase(std::unique(updates.begin(), updates.end()), updates.end());
    // Growing an unordered_map leaves its elements in place, so pointers handed out earlier stay
    // good. An article whose codes match no update stores an empty list, unlike the null returned
    // above.
    return &m_updatesOf.emplace(nRin, std::move(updates)).first->second;
}
