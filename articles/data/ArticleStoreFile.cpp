#include "articles/data/ArticleStoreFile.h"

ALFile* CArticleStoreFile::Open(const std::string& fileName) {
    if (m_file && m_file->GetName() == fileName && m_file->IsCurrent())
        return m_file.get();
    m_file.reset();
    auto file = std::make_unique<ALFile>(fileName.c_str(), 4096, 3);
    if (file->Open() != AL_SUCCESS)
        return nullptr;
    m_file = std::move(file);
    return m_file.get();
}

CArticleStoreFile& CArticleStoreFile::Shared() {
    thread_local CArticleStoreFile store;
    return store;
}
