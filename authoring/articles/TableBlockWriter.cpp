#include "authoring/articles/TableBlockWriter.h"

#include <stdexcept>

namespace ov::authoring {
namespace {
void Put16(std::vector<uint8_t>& b, size_t at, unsigned v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Add16(std::vector<uint8_t>& b, unsigned v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Add32(std::vector<uint8_t>& b, uint32_t v) {
    Add16(b, v & 0xFFFF);
    Add16(b, v >> 16);
}
} // namespace

std::vector<uint8_t> WriteTableBlock(const TableBlockSource& t) {
    size_t columns = 0, cells = 0;
    for (const auto& row : t.rows) {
        columns = std::max(columns, row.size());
        cells += row.size();
    }
    if (t.links.size() > 255 || cells > 0xFFFF)
        throw std::invalid_argument("table too large for a block");
    std::vector<uint8_t> b(40, 0);
    std::string text;
    std::vector<uint8_t> rowEntries, cellEntries, items;
    size_t item = 0, cell = 0;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        rowEntries.push_back(r == 0 ? 2 : 1);
        rowEntries.push_back(r == 0 ? 1 : 0);
        Add16(rowEntries, static_cast<unsigned>(cell));
        for (size_t c = 0; c < t.rows[r].size(); ++c, ++cell) {
            cellEntries.push_back(1);
            cellEntries.push_back(0);
            cellEntries.push_back(r == 0 && c < t.numericColumns.size() && t.numericColumns[c] ? 1
                                                                                               : 0);
            cellEntries.push_back(0);
            Add16(cellEntries, static_cast<unsigned>(item));
            Add32(items, static_cast<uint32_t>(text.size()));
            Add16(items, static_cast<unsigned>(t.rows[r][c].size()));
            items.push_back(0);
            items.insert(items.end(), 3, 0);
            text += t.rows[r][c];
            text += '\0';
            ++item;
        }
    }
    if (text.size() > 0xFFFF)
        throw std::invalid_argument("table text too long for a block");
    Put16(b, 2, static_cast<unsigned>(text.size()));
    b[4] = t.style;
    b[22] = static_cast<uint8_t>(columns);
    b[25] = static_cast<uint8_t>(t.links.size());
    Put16(b, 32, static_cast<unsigned>(t.rows.size()));
    Put16(b, 34, static_cast<unsigned>(cells));
    Put16(b, 36, static_cast<unsigned>(item));
    for (const TableLinkSource& l : t.links) {
        Add16(b, l.firstItem);
        Add16(b, l.itemCount);
        Add32(b, l.targetRin);
        Add16(b, l.subTarget);
    }
    b.insert(b.end(), rowEntries.begin(), rowEntries.end());
    b.insert(b.end(), cellEntries.begin(), cellEntries.end());
    b.insert(b.end(), items.begin(), items.end());
    b.insert(b.end(), text.begin(), text.end());
    return b;
}

} // namespace ov::authoring
