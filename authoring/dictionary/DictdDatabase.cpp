/*
 * Loads a dictd database into memory: the text, unpacked if it is gzip, then the index, decoded
 * line by line. Each range is checked against the text as it is read, which is why the text must
 * be loaded first and why Definition can cut out its piece without a check of its own. A bad index
 * line stops the load with the file and line number.
 */
#include "authoring/dictionary/DictdDatabase.h"

#include <zlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ov::authoring {

namespace {

// Reports a file that cannot be opened through found, so the caller can try another name; an empty
// file counts as found. A read error after opening throws.
std::string ReadAll(const std::string& path, bool* found) {
    std::ifstream in(path, std::ios::binary);
    *found = static_cast<bool>(in);
    if (!in)
        return std::string();
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return s.str();
}

std::string Gunzip(const std::string& packed, const std::string& path) {
    z_stream z{};
    // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK)
        throw std::runtime_error("cannot start unpacking " + path);
    std::string out;
    char buffer[1 << 16];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            // z_stream has no destructor, so inflateEnd must run before each throw.
            inflateEnd(&z);
            throw std::runtime_error(path + " is not a whole gzip stream");
        }
        out.append(buffer, sizeof buffer - z.avail_out);
        // Input used up with room left in the buffer means the stream was cut off. A full buffer
        // proves nothing, as more output may be waiting, so the loop goes round again.
        if (rc == Z_OK && z.avail_in == 0 && z.avail_out != 0) {
            inflateEnd(&z);
            throw std::runtime_error(path + " ends before its stream does");
        }
    }
    inflateEnd(&z);
    return out;
}

} // namespace

uint64_t DecodeDictdNumber(std::string_view digits) {
    static const std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    // Ten digits carry 60 bits, so the sum below cannot overflow 64; eleven could.
    if (digits.empty() || digits.size() > 10)
        throw std::invalid_argument("bad dictd number \"" + std::string(digits) + "\"");
    uint64_t v = 0;
    for (char c : digits) {
        const size_t d = kDigits.find(c);
        if (d == std::string_view::npos)
            throw std::invalid_argument("bad dictd number \"" + std::string(digits) + "\"");
        // The most significant digit comes first: "BA" is 1 * 64 + 0 = 64.
        v = v * 64 + d;
    }
    return v;
}

std::string_view DictdDatabase::Definition(const DictdIndexLine& line) const {
    // The view points into text, so it is valid only while the database lives and text is
    // unchanged.
    return std::string_view(text).substr(line.offset, line.length);
}

bool IsDictdInfoWord(std::string_view word) {
    return word.rfind("00-database", 0) == 0 || word.rfind("00database", 0) == 0;
}

DictdDatabase LoadDictdDatabase(const std::string& base) {
    DictdDatabase db;
    bool found = false;
    // The packed file wins when both forms exist.
    const std::string packed = ReadAll(base + ".dict.dz", &found);
    if (found) {
        db.text = Gunzip(packed, base + ".dict.dz");
    } else {
        db.text = ReadAll(base + ".dict", &found);
        if (!found)
            throw std::runtime_error("cannot open " + base + ".dict.dz or " + base + ".dict");
    }
    const std::string indexPath = base + ".index";
    const std::string index = ReadAll(indexPath, &found);
    if (!found)
        throw std::runtime_error("cannot open " + indexPath);
    size_t at = 0;
    // The counter advances on blank lines too, so messages give the true line number.
    for (int lineNo = 1; at < index.size(); ++lineNo) {
        size_t end = index.find('\n', at);
        // The last line may lack its newline; at then passes the end and the loop stops.
        if (end == std::string::npos)
            end = index.size();
        std::string_view line(index.data() + at, end - at);
        at = end + 1;
        if (line.empty())
            continue;
        const size_t t1 = line.find('\t');
        // With no first tab, t2 takes over npos, so one test covers both missing separators.
        const size_t t2 = t1 == std::string_view::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string_view::npos)
            throw std::runtime_error(indexPath + ":" + std::to_string(lineNo) +
                                     ": not word, offset and length");
        // A third tab ends the length and the rest is ignored. A line of "cat", "BA" and "K" gives
        // offset 64 and length 10.
        size_t t3 = line.find('\t', t2 + 1);
        DictdIndexLine l;
        l.word = std::string(line.substr(0, t1));
        try {
            l.offset = DecodeDictdNumber(line.substr(t1 + 1, t2 - t1 - 1));
            l.length = DecodeDictdNumber(line.substr(
                t2 + 1, t3 == std::string_view::npos ? std::string_view::npos : t3 - t2 - 1));
        } catch (const std::exception& e) {
            throw std::runtime_error(indexPath + ":" + std::to_string(lineNo) + ": " + e.what());
        }
        // The offset is tested first so the subtraction cannot wrap below zero. In a text of 100
        // bytes, offset 64 allows a length of 36 but not 37.
        if (l.offset > db.text.size() || l.length > db.text.size() - l.offset)
            throw std::runtime_error(indexPath + ":" + std::to_string(lineNo) +
                                     ": the definition lies outside the text");
        db.index.push_back(std::move(l));
    }
    return db;
}

} // namespace ov::authoring
