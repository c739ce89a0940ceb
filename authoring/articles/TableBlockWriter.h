#pragma once
// Writes table blocks. The plain form is a column-heading row, then body rows,
// one text item per cell; the full form gives every row kind, heading flag,
// cell span, skip and numeric flag, item style and footnote marks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ov::authoring {

struct TableLinkSource {
    uint16_t firstItem = 0, itemCount = 1;
    uint32_t targetRin = 0;
    uint16_t subTarget = 0;
};

struct TableBlockSource {
    std::vector<std::vector<std::string>> rows; // rows[0] holds the column headings
    std::vector<bool> numericColumns;
    std::vector<TableLinkSource> links;
    uint8_t style = 0;
};

struct TableItemSource {
    TableItemSource() = default;
    TableItemSource(std::string t, uint8_t s = 0, std::vector<uint8_t> m = {}, bool after = false)
        : text(std::move(t)), style(s), marks(std::move(m)), marksAfter(after) {}
    std::string text;
    uint8_t style = 0;
    std::vector<uint8_t> marks; // up to 5 mark indexes of 0 to 15
    bool marksAfter = false;
};
struct TableCellSource {
    std::vector<TableItemSource> items;
    int8_t span = 1;
    bool skip = false;
    bool numeric = false; // read from column-heading rows
};
// Row kinds: 0 title, 1 plain, 2 column headings, 3 and 7 centred spans, 6 footnotes.
struct TableRowSource {
    uint8_t kind = 1;
    bool heading = false;
    std::vector<TableCellSource> cells;
};
struct TableLayoutSource {
    std::vector<TableRowSource> rows;
    std::vector<TableLinkSource> links;
    uint8_t style = 0; // 3 or 5: a fixed first column
    bool centre = false;
    int columnCount = -1; // -1: the widest row's
};

// The items of footnote rows (kind 6) are the block's footnote items; they
// stand together.
std::vector<uint8_t> WriteTableBlock(const TableLayoutSource& table);
std::vector<uint8_t> WriteTableBlock(const TableBlockSource& table);
// The plain form as a full one.
TableLayoutSource PlainTableLayout(const TableBlockSource& table);

} // namespace ov::authoring
