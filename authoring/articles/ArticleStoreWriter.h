#pragma once
// Builds an article store: each record is deflated (raw, no header) into a run
// of whole 512-byte blocks, the tail of the last block zero-padded.
#include <cstdint>
#include <string>
#include <vector>

namespace ov::authoring {

struct StoreRun {
    uint32_t firstBlock = 0;
    uint32_t blockCount = 0; // 1 to 255
};

// Raw deflate of a byte string (level 9).
std::vector<uint8_t> DeflateRaw(const std::vector<uint8_t>& bytes);

class ArticleStoreWriter {
public:
    // Appends one record; throws std::length_error when its stream needs more than 255 blocks.
    StoreRun Add(const std::vector<uint8_t>& record);
    // Appends bytes as they stand from the next block (a graphic record with
    // its pictures); the run's count is at most 255 however long they are.
    StoreRun AddStored(const std::vector<uint8_t>& bytes);
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    uint32_t BlockCount() const { return static_cast<uint32_t>(m_bytes.size() / 512); }
    // Writes the store to a host file; false on any write error.
    bool Save(const std::string& hostPath) const;

private:
    std::vector<uint8_t> m_bytes;
};

// Writes bytes to a host file as they stand (a single-article .rcv file is the
// record itself), whole or not at all.
bool WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

} // namespace ov::authoring
