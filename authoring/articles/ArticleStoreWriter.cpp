// ArticleStoreWriter: zlib in raw mode, as the store's stream is a bare deflate stream.
#include "authoring/articles/ArticleStoreWriter.h"

#include <algorithm>

#include <zlib.h>

#include "authoring/common/WholeFile.h"

#include <cstdio>
#include <stdexcept>
#include <string_view>

namespace ov::authoring {

std::vector<uint8_t> DeflateRaw(const std::vector<uint8_t>& bytes) {
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 16);
    z.next_in = const_cast<Bytef*>(bytes.data());
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    return out;
}

StoreRun ArticleStoreWriter::Add(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> stream = DeflateRaw(record);
    const size_t blocks = (stream.size() + 511) / 512;
    if (blocks > 255)
        throw std::length_error("compressed article needs more than 255 blocks");
    StoreRun run{BlockCount(), static_cast<uint32_t>(blocks ? blocks : 1)};
    stream.resize(run.blockCount * 512, 0);
    m_bytes.insert(m_bytes.end(), stream.begin(), stream.end());
    return run;
}

StoreRun ArticleStoreWriter::AddStored(const std::vector<uint8_t>& bytes) {
    const size_t blocks = std::max<size_t>((bytes.size() + 511) / 512, 1);
    // Readers of such items go by the record's own offsets; the count is a bound.
    StoreRun run{BlockCount(), static_cast<uint32_t>(std::min<size_t>(blocks, 255))};
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    m_bytes.resize((m_bytes.size() + 511) / 512 * 512, 0);
    return run;
}

bool WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
    // Whole or not at all: a stopped run leaves the old file.
    return WritePart(hostPath,
                     std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) &&
           CommitPart(hostPath);
}

bool ArticleStoreWriter::Save(const std::string& hostPath) const {
    return WriteHostFile(hostPath, m_bytes);
}

} // namespace ov::authoring
