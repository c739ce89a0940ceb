#pragma once
// Writes a plain table block: a column-heading row, then body rows, one text
// item per cell.
#include <cstdint>
#include <string>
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

std::vector<uint8_t> WriteTableBlock(const TableBlockSource& table);

} // namespace ov::authoring
