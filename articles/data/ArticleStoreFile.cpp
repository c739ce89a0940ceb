/*
 * Keeps one ov.dat open per thread and hands out the same pointer while the name matches and the
 * file is current; the object keeps ownership, so Close or a reopening ends that pointer.
 */
#include "articles/data/ArticleStoreFile.h"

#include <string_view>

namespace {
constexpr std::string_view kStoreName = "ov.dat";
}

ALFile* CArticleStoreFile::Open(const std::string& folder) {
    if (m_file) {
        const std::string_view name = m_file->GetName();
        // Length, start and end together compare the whole name without building a joined string.
        if (name.size() == folder.size() + kStoreName.size() && name.starts_with(folder) &&
            name.ends_with(kStoreName) && m_file->IsCurrent())
            return m_file.get();
    }
    m_file.reset();
    auto file = std::make_unique<ALFile>((folder + std::string(kStoreName)).c_str(), 4096, 3);
    if (file->Open() != AL_SUCCESS)
        return nullptr;
    m_file = std::move(file);
    return m_file.get();
}

CArticleStoreFile& CArticleStoreFile::Shared() {
    thread_local CArticleStoreFile store;
    return store;
}
