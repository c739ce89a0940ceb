#pragma once
// One article-update file (up*.*) as read: its article lines (heading,
// article code, update codes) up to the first empty line, then its update
// lines (update code, title, text) up to an empty line, the end or the
// "Checksum" line. Comment lines (";") are skipped in both sections. Lines
// are split at "|"; fields a line lacks read as empty.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/afx/afx.h"

struct ArticleUpdateArticleLine {
    CString heading;
    CString articleCode;
    std::vector<CString> updateCodes;
    // The article code read as a number of the discs; 0 without a code, -1
    // when the code names no class.
    long nArticleRin = 0;
};

struct ArticleUpdateLine {
    CString code;
    CString title;
    CString text;
};

class CArticleUpdateFile {
public:
    enum : long { kBadCode = -1 };

    // Reads the lines of a file whose checksum was checked; a file error
    // raises a file exception and keeps what was read before it.
    void Read(LPCTSTR pszPath);

    const std::vector<ArticleUpdateArticleLine>& GetArticles() const { return m_articles; }
    const std::vector<ArticleUpdateLine>& GetUpdates() const { return m_updates; }
    // The article lines that name the article, in file order, up to the
    // first line whose code names no class: the readers stop there, and
    // GetFirstBadArticle gives that line (-1 when every code is good).
    const std::vector<int>* FindArticle(long nRin) const;
    int GetFirstBadArticle() const { return m_nFirstBad; }
    // The update lines whose code equals the given one without regard to
    // case, in file order.
    const std::vector<int>* FindUpdates(const CString& strCode) const;
    // The update lines of the article: those whose code one of its article
    // lines names, in file order, each once; null when no line names the
    // article. Worked out once per article, since the window asks on every
    // open while the file stays the same.
    const std::vector<int>* FindArticleUpdates(long nRin) const;

private:
    void AddArticleLine(const CString& line);
    void AddUpdateLine(const CString& line);
    template <class NextLine> void ReadLines(NextLine next);

    std::vector<ArticleUpdateArticleLine> m_articles;
    std::vector<ArticleUpdateLine> m_updates;
    std::unordered_map<long, std::vector<int>> m_byArticle;
    std::unordered_map<std::string, std::vector<int>> m_byCode;
    mutable std::unordered_map<long, std::vector<int>> m_updatesOf;
    int m_nFirstBad = -1;
};

// TRUE for the line that ends a file's update lines: "Checksum" in any case.
BOOL IsChecksumLine(const CString& line);
// The fields of a line split at "|".
std::vector<CString> SplitUpdateFields(const CString& line);
