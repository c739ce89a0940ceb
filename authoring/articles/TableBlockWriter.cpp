/*
 * Serialises a table into one little-endian byte block: a 40-byte header, then the links, rows,
 * cells, items and the text. Rows name their first cell, cells their first item, and items the
 * offset of their text, so the entries must be written in the order they are counted. The plain
 * form is first turned into the full one, which leaves a single writer to maintain. Sizes that do
 * not fit the 16-bit fields are refused with std::invalid_argument.
 */
#include "authoring/articles/TableBlockWriter.h"

#include <algorithm>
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
// A mark that is not there reads as 0, the same as mark index 0; only the count stored with the
// item tells them apart.
uint8_t Mark(const TableItemSource& item, size_t n) {
    return n < item.marks.size() ? static_cast<uint8_t>(item.marks[n] & 15) : 0;
}
} // namespace

TableLayoutSource PlainTableLayout(const TableBlockSource& t) {
    TableLayoutSource out;
    out.links = t.links;
    out.style = t.style;
    for (size_t r = 0; r < t.rows.size(); ++r) {
        TableRowSource row;
        row.kind = r == 0 ? 2 : 1;
        row.heading = r == 0;
        for (size_t c = 0; c < t.rows[r].size(); ++c) {
            TableCellSource cell;
            // One item per cell makes item numbers equal cell numbers, which links rely on: with
            // three cells in each row, row 2, column 1 is item 7.
            cell.items.push_back({t.rows[r][c]});
            // Only heading cells carry the flag; columns past the end of numericColumns are not
            // numeric.
            cell.numeric = r == 0 && c < t.numericColumns.size() && t.numericColumns[c];
            row.cells.push_back(cell);
        }
        out.rows.push_back(row);
    }
    return out;
}

std::vector<uint8_t> WriteTableBlock(const TableBlockSource& t) {
    return WriteTableBlock(PlainTableLayout(t));
}

std::vector<uint8_t> WriteTableBlock(const TableLayoutSource& t) {
    size_t columns = 0, cells = 0;
    for (const auto& row : t.rows) {
        columns = std::max(columns, row.cells.size());
        cells += row.cells.size();
    }
    if (t.links.size() > 255 || cells > 0xFFFF || t.rows.size() > 0xFFFF)
        throw std::invalid_argument("table too large for a block");
    std::vector<uint8_t> b(40, 0);
    std::string text;
    std::vector<uint8_t> rowEntries, cellEntries, items;
    size_t item = 0, cell = 0;
    // The header describes the footnotes as a first item and a count, which can express only one
    // unbroken run of items.
    int firstFootnote = -1, footnotes = 0;
    for (const TableRowSource& row : t.rows) {
        rowEntries.push_back(row.kind);
        rowEntries.push_back(row.heading ? 1 : 0);
        // The counter has not yet moved past this row's cells, so it is the index of the first
        // one.
        Add16(rowEntries, static_cast<unsigned>(cell));
        for (const TableCellSource& c : row.cells) {
            ++cell;
            cellEntries.push_back(static_cast<uint8_t>(c.span));
            cellEntries.push_back(c.skip ? 1 : 0);
            cellEntries.push_back(c.numeric ? 1 : 0);
            cellEntries.push_back(0);
            Add16(cellEntries, static_cast<unsigned>(item));
            for (const TableItemSource& it : c.items) {
                if (row.kind == 6) {
                    if (firstFootnote < 0)
                        firstFootnote = static_cast<int>(item);
                    ++footnotes;
                }
                if (it.marks.size() > 5 || it.text.size() > 0xFFFF)
                    throw std::invalid_argument("a table item has more than 5 marks or text");
                Add32(items, static_cast<uint32_t>(text.size()));
                Add16(items, static_cast<unsigned>(it.text.size()));
                items.push_back(it.style);
                // The count takes bits 0 to 2, marksAfter bit 3 and the first mark the high half.
                // Marks 3 and 12 set after the text give 0x3A, then 0x0C and 0.
                items.push_back(static_cast<uint8_t>(it.marks.size() | (it.marksAfter ? 8 : 0) |
                                                     (Mark(it, 0) << 4)));
                items.push_back(static_cast<uint8_t>(Mark(it, 1) | (Mark(it, 2) << 4)));
                items.push_back(static_cast<uint8_t>(Mark(it, 3) | (Mark(it, 4) << 4)));
                text += it.text;
                // The NUL is not part of the item's stored length, but it counts towards the
                // block's text size and the next offset.
                text += '\0';
                ++item;
            }
        }
    }
    // Checked after the loops: indexes and offsets that Add16 or the text limit cut short are
    // discarded with the exception.
    if (text.size() > 0xFFFF || item > 0xFFFF)
        throw std::invalid_argument("table text too long for a block");
    Put16(b, 2, static_cast<unsigned>(text.size()));
    b[4] = t.style;
    // Without footnotes this is 0, which is also a valid item index; the count and the flag at
    // byte 23 tell the cases apart.
    Put16(b, 18, static_cast<unsigned>(std::max(firstFootnote, 0)));
    Put16(b, 20, static_cast<unsigned>(footnotes));
    b[22] = static_cast<uint8_t>(t.columnCount >= 0 ? t.columnCount : static_cast<int>(columns));
    b[23] = footnotes > 0 ? 1 : 0;
    b[25] = static_cast<uint8_t>(t.links.size());
    b[29] = t.centre ? 255 : 0;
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
