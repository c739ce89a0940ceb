// The article store reader. A failure shows its message and fails the load;
// the previous article and the session's notes stay (the program goes on).
#include "articles/data/ArticleStore.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStoreFile.h"
#include "articles/data/KeptBlock.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "platform/arch/arch.h"
#include "platform/fs/crt_io.h"

void ArticleFatalError(const char* text) {
    OVMessageBox(text, "ERROR", MB_ICONSTOP | MB_SYSTEMMODAL);
}

namespace {

std::string WithPath(const char* format, const char* path) {
    // Longer text is cut to 1023 characters; the format must hold exactly one %s.
    char text[1024];
    std::snprintf(text, sizeof text, format, path);
    return text;
}

// Returns null so that callers can set the reason and leave in one statement; outcome may be null.
std::unique_ptr<ArticleRecord> Fail(ArticleReadOutcome* outcome, ArticleReadOutcome why) {
    if (outcome)
        *outcome = why;
    return nullptr;
}

// Where an article is decompressed or read before the record takes its own
// copy of the bytes delivered: the record format's largest size, once.
BYTE* Scratch() {
    // Allocated at the thread's first read and kept until the thread ends. The initializer runs
    // once, so a failed allocation leaves the thread with null here.
    thread_local std::unique_ptr<BYTE[]> scratch(new (std::nothrow) BYTE[kArticleBufferSize]);
    return scratch.get();
}

// The store's run: one raw deflate stream of at most blockCount blocks.
bool ReadStoreRun(const char* path, const std::string& folder, BYTE* out, DWORD& delivered,
                  DWORD firstBlock, DWORD blockCount, ArticleReadOutcome* outcome) {
    // The file still belongs to the shared store object and must not be deleted here.
    ALFile* file = CArticleStoreFile::Shared().Open(folder);
    if (!file) {
        ArticleFatalError(WithPath("Unable to access article file: %s", path).c_str());
        if (outcome)
            *outcome = ArticleReadOutcome::Shown;
        return false;
    }
    // The stream is told it has kArticleBufferSize bytes, so out must point to at least that much
    // room.
    ALWinMemory memory("RCVBuf", reinterpret_cast<char*>(out), kArticleBufferSize, 2);
    memory.Open();
    // This stays in force when the offset is refused or the seek fails, so a run that was never
    // reached is still reported as an error.
    int status = AL_SEEK_ERROR;
    {
        ALPkDecompressor decompressor;
        // A block is 512 bytes. The product needs 64 bits because a DWORD would wrap at block
        // 8388608. An offset above 0x7FFFFFFF, reached at block 4194304, is refused, while an
        // overlong length is only cut to that limit.
        const uint64_t offset = static_cast<uint64_t>(firstBlock) * 512,
                       length = static_cast<uint64_t>(blockCount) * 512;
        if (offset <= 0x7FFFFFFF && file->Seek(static_cast<long>(offset)) == AL_SUCCESS)
            status = decompressor.Decompress(
                *file, memory, static_cast<long>(length < 0x7FFFFFFF ? length : 0x7FFFFFFF));
    }
    delivered = static_cast<DWORD>(memory.GetSize());
    if (status != AL_SUCCESS) {
        // A read that failed may be a disc taken out: the next article opens afresh.
        if (status == AL_READ_ERROR)
            CArticleStoreFile::Shared().Close();
        ov::articles::LogArticleProblem("article store: block " + std::to_string(firstBlock) +
                                        ": damaged compressed run (status " +
                                        std::to_string(status) + ")");
        if (outcome)
            *outcome = ArticleReadOutcome::NoRecord;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<ArticleRecord> ReadArticleRecord(const char* path, DWORD firstBlock,
                                                 DWORD blockCount, ArticleReadOutcome* outcome) {
    if (outcome)
        *outcome = ArticleReadOutcome::Read;
    if (!path)
        path = "";
    // The path only chooses the kind of source. When it contains ov.dat, the file is opened in the
    // folder the locator gives, and the path itself serves the messages and the log.
    const bool store = std::string_view(path).find("ov.dat") != std::string_view::npos;
    int fd = -1;
    if (!store) {
        fd = _open(path, _O_RDONLY | _O_BINARY | _O_NOINHERIT);
        if (fd < 0) {
            ArticleFatalError(
                WithPath("Unable to access single article RCV file: %s", path).c_str());
            return Fail(outcome, ArticleReadOutcome::Shown);
        }
    }
    // Closes the single-article file on every return below. For the store fd stays -1, and the
    // store file remains open for the next article.
    struct Closer {
        int& fd;
        ~Closer() {
            if (fd >= 0)
                _close(fd);
        }
    } closer{fd};

    BYTE* scratch = Scratch();
    std::unique_ptr<ArticleRecord> record(new (std::nothrow) ArticleRecord);
    if (!record || !scratch)
        return Fail(outcome, ArticleReadOutcome::NoRecord);
    record->firstBlock = firstBlock;

    DWORD delivered = 0;
    if (store) {
        std::string folder;
        // This refusal has its own outcome so that LoadArticleView does not add a second message.
        if (!OVLocateDataFile(folder, 11, 1, TRUE))
            return Fail(outcome, ArticleReadOutcome::Abandoned);
        if (!ReadStoreRun(path, folder, scratch, delivered, firstBlock, blockCount, outcome))
            return nullptr;
    } else {
        // The file holds the record itself; a short file is read to its end.
        const uint64_t want64 = static_cast<uint64_t>(blockCount) * 512;
        // The request is limited to the scratch buffer: 600 blocks make exactly 307200 bytes, and
        // a larger count reads no more than that.
        const DWORD want =
            want64 < kArticleBufferSize ? static_cast<DWORD>(want64) : kArticleBufferSize;
        while (delivered < want) {
            // _read may deliver less than asked, so each call continues behind the bytes already
            // there until want is reached or 0 marks the end of the file.
            const int n = _read(fd, scratch + delivered, want - delivered);
            if (n < 0) {
                ArticleFatalError("Unable to READ single article RCV file");
                return Fail(outcome, ArticleReadOutcome::Shown);
            }
            if (n == 0)
                break;
            delivered += static_cast<DWORD>(n);
        }
    }
    // The record keeps what was delivered, no more.
    if (!record->AllocateBuffer(delivered))
        return Fail(outcome, ArticleReadOutcome::NoRecord);
    // Scratch is overwritten by the thread's next read, and the parse keeps pointers into the
    // bytes it walks, so it must work on the record's own copy.
    std::memcpy(record->Buffer(), scratch, delivered);
    // Must be set before the parse, which measures its bounds against it.
    record->dataLength = delivered;

    if (!ParseArticleRecord(*record)) {
        ov::articles::LogArticleProblem(std::string("article record ") + path + " (block " +
                                        std::to_string(firstBlock) + "): " + record->parseError);
        return Fail(outcome, ArticleReadOutcome::NoRecord);
    }
    return record;
}

void* ArticleViewRecord::operator new(size_t size) {
    // KeptBlock reports exhausted memory as null, but a plain new expression does not test for
    // null, so this form has to throw.
    if (void* p = ov::articles::KeptBlock<ArticleViewRecord>::New(size))
        return p;
    throw std::bad_alloc();
}

void* ArticleViewRecord::operator new(size_t size, const std::nothrow_t&) noexcept {
    return ov::articles::KeptBlock<ArticleViewRecord>::New(size);
}

void ArticleViewRecord::operator delete(void* p) noexcept {
    ov::articles::KeptBlock<ArticleViewRecord>::Delete(p);
}

// Takes the record over. If the view cannot be allocated, the record is destroyed with the
// parameter and the message has been shown here.
std::unique_ptr<ArticleViewRecord> CreateArticleView(std::unique_ptr<ArticleRecord> record) {
    std::unique_ptr<ArticleViewRecord> view(new (std::nothrow) ArticleViewRecord);
    if (!view) {
        ArticleFatalError("Unable to alloc artlview record");
        return nullptr;
    }
    view->record = std::move(record);
    return view;
}

std::unique_ptr<ArticleViewRecord> LoadArticleView(const char* path, DWORD firstBlock,
                                                   DWORD blockCount, ArticleReadOutcome* outcome) {
    ArticleReadOutcome how = ArticleReadOutcome::Read;
    std::unique_ptr<ArticleRecord> record = ReadArticleRecord(path, firstBlock, blockCount, &how);
    // Only NoRecord still lacks a message, so it gets the general one and becomes Shown. Shown and
    // Abandoned pass through unchanged, which keeps the user from seeing two boxes for one
    // failure.
    if (!record && how == ArticleReadOutcome::NoRecord) {
        ArticleFatalError("Unable to access article data");
        how = ArticleReadOutcome::Shown;
    }
    std::unique_ptr<ArticleViewRecord> view;
    if (record) {
        view = CreateArticleView(std::move(record));
        if (!view)
            how = ArticleReadOutcome::Shown;
    }
    if (outcome)
        *outcome = how;
    return view;
}
