#pragma once
// The article store reader: one article's compressed run of ov.dat, or a
// single-article .rcv file, into a parsed ArticleRecord.
#include <memory>

#include "articles/data/ArticleRecord.h"

inline constexpr DWORD kArticleViewTag = 0x4156;

struct ArticleViewRecord {
    static void* operator new(size_t size);
    static void* operator new(size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p) noexcept;

    DWORD tag = kArticleViewTag;
    std::unique_ptr<ArticleRecord> record;
    DWORD cleared[8] = {};
};

// How a read ended.
enum class ArticleReadOutcome {
    Read,
    Shown,     // failed, and its message has been shown
    NoRecord,  // failed without a message yet (no memory, a damaged stream or record)
    Abandoned, // the locator was refused; it has spoken to the reader already
};

// NULL when the article cannot be read; outcome says whether a message was shown.
std::unique_ptr<ArticleRecord> ReadArticleRecord(const char* path, DWORD firstBlock,
                                                 DWORD blockCount,
                                                 ArticleReadOutcome* outcome = nullptr);
std::unique_ptr<ArticleViewRecord> CreateArticleView(std::unique_ptr<ArticleRecord> record);
std::unique_ptr<ArticleViewRecord> LoadArticleView(const char* path, DWORD firstBlock,
                                                   DWORD blockCount,
                                                   ArticleReadOutcome* outcome = nullptr);

// Shows a reading failure in a system-modal stop box captioned "ERROR"
// (MB_ICONSTOP | MB_SYSTEMMODAL, through the program's message box). The
// failure ends only the load: the program and the reader's notes go on.
void ArticleFatalError(const char* text);
