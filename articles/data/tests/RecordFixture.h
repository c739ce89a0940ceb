/*
 * Turns an article source or raw bytes into an ArticleRecord. ParsedRecord runs the writer, passes
 * its bytes through RecordFromBytes and then parses them; RecordFromBytes alone leaves parsing to
 * the caller, so a test can damage the bytes first and look at parseError afterwards.
 */
#pragma once
// Test support: a record made by the writer, loaded into an ArticleRecord.
#include <cstring>
#include <memory>

#include "articles/data/ArticleRecord.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/SampleArticle.h"

inline std::unique_ptr<ArticleRecord> RecordFromBytes(const std::vector<uint8_t>& bytes) {
    auto record = std::make_unique<ArticleRecord>();
    // Input longer than kArticleBufferSize is cut to that size without an error.
    record->dataLength = static_cast<DWORD>(std::min<size_t>(bytes.size(), kArticleBufferSize));
    record->AllocateBuffer(record->dataLength);
    memcpy(record->Buffer(), bytes.data(), record->dataLength);
    return record;
}

inline std::unique_ptr<ArticleRecord> ParsedRecord(const ov::authoring::ArticleSource& source) {
    auto record = RecordFromBytes(ov::authoring::WriteArticleRecord(source));
    // The refused record is destroyed here, so its parseError is lost to the caller.
    if (!ParseArticleRecord(*record))
        return nullptr;
    return record;
}

inline ov::authoring::ArticleSource FullArticle(int year) {
    return ov::authoring::SampleArticle(year);
}
