#pragma once
// The article store, kept open from one article to the next. It is opened
// again when the locator names another file, or when the file the name stands
// for is no longer the one open (another disc, a store rebuilt in place).
#include <memory>
#include <string>

#include "platform/arch/arch.h"

class CArticleStoreFile {
public:
    // The open store (ov.dat) of a folder ending in a backslash, or NULL when
    // it cannot be opened.
    ALFile* Open(const std::string& folder);
    // Closes it; the next Open opens it again.
    void Close() { m_file.reset(); }

    // The one store of the program (the user-interface thread's).
    static CArticleStoreFile& Shared();

private:
    std::unique_ptr<ALFile> m_file;
};
