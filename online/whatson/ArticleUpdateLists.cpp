/*
 * Turns the parsed files of a scanned folder into flat lists for display. CollectArticleUpdates
 * looks up one article in each file's index, while BuildArticleUpdateList walks all the lines,
 * groups them by article code, sorts the groups and then writes headings and updates. Both append
 * to the caller's vector and throw on a bad article code, leaving in it what was added before.
 */
#include "online/whatson/ArticleUpdateLists.h"

#include <algorithm>
#include <map>
#include <string>

#include "core/data/Rin.h"

namespace {

std::string Upper(const CString& s) {
    CString u = s;
    u.MakeUpper();
    return std::string(u.GetString(), static_cast<size_t>(u.GetLength()));
}

} // namespace

void CollectArticleUpdates(const CArticleUpdateFolder& folder, long nArticleRin,
                           std::vector<ArticleUpdateItem>& items) {
    for (const CArticleUpdateFile* file : folder.GetFiles()) {
        // The reader meets every article line before the updates.
        if (file->GetFirstBadArticle() >= 0)
            throw new CRinException(CRinException::noClassForCode);
        // Null means that no line of this file names the article, which is no reason to stop: a
        // later file may.
        const std::vector<int>* updates = file->FindArticleUpdates(nArticleRin);
        if (!updates)
            continue;
        for (int u : *updates) {
            const ArticleUpdateLine& line = file->GetUpdates()[u];
            items.push_back({line.code, line.title, line.text});
        }
    }
}

void BuildArticleUpdateList(const CArticleUpdateFolder& folder,
                            std::vector<ArticleUpdateListLine>& lines) {
    struct Group {
        CString heading;
        long nRin;
        std::vector<CString> codes;
    };
    std::vector<Group> groups;
    std::map<std::string, size_t> byCode;
    std::map<std::string, CString> texts;
    for (const CArticleUpdateFile* file : folder.GetFiles()) {
        for (const ArticleUpdateArticleLine& a : file->GetArticles()) {
            // A line without its article code names nothing to open.
            if (a.nArticleRin == 0)
                continue;
            // The value is the position the new group will take: the first code gets 0, the second
            // 1. When the code is met again, try_emplace leaves the 0 alone and the line's updates
            // join that group.
            auto [it, added] = byCode.try_emplace(Upper(a.articleCode), groups.size());
            if (added)
                groups.push_back({a.heading, a.nArticleRin, {}});
            Group& g = groups[it->second];
            g.codes.insert(g.codes.end(), a.updateCodes.begin(), a.updateCodes.end());
        }
        for (const ArticleUpdateLine& u : file->GetUpdates())
            texts[Upper(u.code)] = "\t" + u.title;
    }
    // The sort moves the groups, so the positions in byCode no longer hold from here on.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& x, const Group& y) {
        return x.heading.CompareNoCase(y.heading) < 0;
    });
    for (const Group& g : groups) {
        // Bad codes are reported only after the sort, so the lines that survive belong to the
        // headings sorted before the bad one.
        if (g.nRin == CArticleUpdateFile::kBadCode)
            throw new CRinException(CRinException::noClassForCode);
        lines.push_back({g.heading, g.nRin});
        for (const CString& code : g.codes) {
            auto t = texts.find(Upper(code));
            // Worked out before the push, so a code that throws adds no line of its own, although
            // its heading is already listed.
            const long rin = CRin(code, TRUE).GetNumber();
            // An update no line names is still a (blank) bulleted line.
            lines.push_back({t == texts.end() ? CString("\t") : t->second, rin});
        }
    }
}
