/*
 * Turns records into sorted "|"-separated text and a sparse index of byte positions, then puts
 * both on disk through temporary files. ListDataText sorts and formats; ListIndexText scans those
 * finished bytes, so its positions fit the exact text that is written. WriteListData has both
 * temporary files complete before it touches the existing pair, and the order of its removal and
 * renames keeps new data from standing beside an old index. Bad records surface as
 * std::invalid_argument, disk trouble as std::runtime_error.
 */
#include "authoring/listdata/ListDataWriter.h"

#include "platform/afx/cp1252_case.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace ov::authoring {

namespace {

// A maxLen of 0 means no length limit, as for the browse codes. Lengths are counted in bytes.
// Nothing is escaped in the output, so a "|" inside a value would shift the fields after it.
void CheckField(const std::string& value, const char* name, size_t maxLen) {
    if (value.empty())
        throw std::invalid_argument(std::string(name) + " is empty (runs of \"|\" read as one)");
    if (maxLen && value.size() > maxLen)
        throw std::invalid_argument(std::string(name) + " \"" + value + "\" is longer than " +
                                    std::to_string(maxLen) + " characters");
    // The unsigned type matters: where char is signed, bytes from 0x80 up would be negative, fall
    // below 0x20 and be refused as control characters.
    for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7F)
            throw std::invalid_argument(std::string(name) + " \"" + value +
                                        "\" holds a control character");
        if (c == '|')
            throw std::invalid_argument(std::string(name) + " \"" + value + "\" holds \"|\"");
    }
}

} // namespace

std::string FormatListLine(ListLayout layout, const ListRecord& r) {
    const bool placeCodes = layout != ListLayout::Browse;
    CheckField(r.code, "code", placeCodes ? 3 : 0);
    CheckField(r.code2, "second code", placeCodes ? 3 : 0);
    CheckField(r.title, "title", kMaxListTitle);
    std::ostringstream line;
    line << r.code << '|' << r.value << '|' << r.code2 << '|';
    if (layout != ListLayout::Browse)
        line << r.number1 << '|' << r.number2 << '|' << r.number3 << '|';
    if (layout == ListLayout::Distances) {
        CheckField(r.text1, "text 1", 32);
        CheckField(r.text2, "text 2", 32);
        line << r.text1 << '|' << r.text2 << '|';
    }
    line << r.title;
    std::string s = line.str();
    // The added 1 stands for the line end, so 129 characters pass and 130 are refused. Fields that
    // each keep their own limit can still fail here together.
    if (s.size() + 1 > kMaxListLine)
        throw std::invalid_argument("the line of \"" + r.title + "\" is longer than " +
                                    std::to_string(kMaxListLine - 1) + " characters");
    return s;
}

std::string ListDataText(ListLayout layout, std::vector<ListRecord> records) {
    // The vector is a copy, so the caller's order stays as it was. Titles that compare equal, such
    // as "Ape" and "APE", keep their input order.
    std::stable_sort(records.begin(), records.end(), [](const ListRecord& a, const ListRecord& b) {
        return pl::afx::CompareBytesNoCase(a.title.c_str(), b.title.c_str()) < 0;
    });
    std::string out;
    for (const ListRecord& r : records)
        out += FormatListLine(layout, r) + "\r\n";
    return out;
}

std::string ListIndexText(const std::string& data) {
    std::string lines;
    long count = 0;
    // A final line end puts at on data.size() and ends the loop, so no empty record is counted
    // after it. A last line without a line end still counts.
    for (size_t at = 0; at < data.size(); ++count) {
        size_t end = data.find('\n', at);
        if (end == std::string::npos)
            end = data.size();
        if (count % kListBlock == 0) {
            // The title is what follows the last separator of the layout; the
            // key is its first four characters, padded.
            std::string line = data.substr(at, end - at);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            const size_t bar = line.rfind('|');
            std::string key = bar == std::string::npos ? line : line.substr(bar + 1);
            // Pads and cuts in one step: "Ape" becomes "Ape " and "Golden Gate" becomes "Gold".
            key.resize(4, ' ');
            lines += std::to_string(at) + " " + key.substr(0, 4) + "\r\n";
        }
        at = end + 1;
    }
    return std::to_string(count) + "\r\n" + lines;
}

std::string ListIndexPathFor(const std::string& dataHostPath) {
    return std::filesystem::path(dataHostPath).replace_extension(".ndx").string();
}

namespace {

// The bytes in a file beside the target, to be moved in by MoveIn. A run
// stopped before that leaves the file, which the next run writes over.
std::string WriteBeside(const std::string& hostPath, const std::string& bytes) {
    const std::string temp = hostPath + ".tmp";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing before the test flushes the buffer, so a disk that fills up at the last moment shows
    // in the stream state. A failed open is caught by the same test.
    out.close();
    if (!out) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + hostPath);
    }
    return temp;
}

void MoveIn(const std::string& temp, const std::string& hostPath) {
    std::error_code ec;
    std::filesystem::rename(temp, hostPath, ec);
    if (ec) {
        std::remove(temp.c_str());
        throw std::runtime_error("cannot write " + hostPath + ": " + ec.message());
    }
}

} // namespace

void WriteFileWhole(const std::string& hostPath, const std::string& bytes) {
    MoveIn(WriteBeside(hostPath, bytes), hostPath);
}

void WriteListData(const std::string& dataHostPath, ListLayout layout,
                   const std::vector<ListRecord>& records) {
    // Formatting comes before the first file is opened, so a refused record leaves the folder
    // untouched.
    const std::string data = ListDataText(layout, records);
    const std::string index = ListIndexPathFor(dataHostPath);
    const std::string dataTemp = WriteBeside(dataHostPath, data);
    std::string indexTemp;
    try {
        indexTemp = WriteBeside(index, ListIndexText(data));
    } catch (...) {
        std::remove(dataTemp.c_str());
        throw;
    }
    // The old index goes first: stopped anywhere after, the folder holds one
    // data file with its own index or with none, which the program builds
    // from the data. New data never meets the old index.
    std::error_code ec;
    // An index that does not exist is no error for remove, so a first run passes.
    std::filesystem::remove(index, ec);
    if (ec) {
        std::remove(dataTemp.c_str());
        std::remove(indexTemp.c_str());
        throw std::runtime_error("cannot replace " + index + ": " + ec.message());
    }
    try {
        // MoveIn deletes its own temporary file when it fails, which leaves just the index's one
        // to clean up here.
        MoveIn(dataTemp, dataHostPath);
    } catch (...) {
        std::remove(indexTemp.c_str());
        throw;
    }
    MoveIn(indexTemp, index);
}

// Binary mode keeps the CR bytes, so the positions counted are those in the file itself.
void WriteListIndex(const std::string& dataHostPath, const std::string& indexHostPath) {
    std::ifstream in(dataHostPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + dataHostPath);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    WriteFileWhole(indexHostPath, ListIndexText(bytes.str()));
}

} // namespace ov::authoring
