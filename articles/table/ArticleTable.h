#pragma once
// The table model: one table block of an article record, its items laid out
// on the fixed column grid for the screen (once) and for the printer (per job),
// its link areas and the search positions that fall into it. Entries and text
// are read in place in the record's buffer; building the model rewrites the
// text there (terminators become TABs, row ends CRs), as the copy expects.
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afx.h"

class CArticleDocument;
class CHitList;

#pragma pack(push, 1)
struct TableBlockHeader {
    WORD reserved0;
    WORD textLength;
    BYTE style;
    BYTE reserved1[13];
    WORD firstFootnote;
    WORD footnoteCount;
    BYTE columnCount;
    BYTE hasFootnotes;
    BYTE reserved2;
    BYTE linkCount;
    BYTE reserved3[3];
    BYTE centre;
    WORD reserved4;
    WORD rowCount;
    WORD cellCount;
    WORD itemCount;
    WORD copied;
};
struct TableLinkEntry {
    WORD firstItem;
    WORD itemCount;
    DWORD targetRin;
    WORD subTarget;
};
struct TableRowEntry {
    BYTE kind;
    BYTE heading;
    WORD firstCell;
};
struct TableCellEntry {
    signed char span;
    BYTE skip;
    signed char numeric;
    BYTE reserved;
    WORD firstItem;
};
struct TableItem {
    DWORD offset;
    WORD length;
    BYTE style;
    BYTE marks0;
    BYTE marks12;
    BYTE marks34;
    int MarkCount() const { return marks0 & 7; }
    BOOL MarksAfter() const { return (marks0 & 8) != 0; }
};
#pragma pack(pop)
static_assert(sizeof(TableBlockHeader) == 40 && sizeof(TableLinkEntry) == 10 &&
              sizeof(TableRowEntry) == 4 && sizeof(TableCellEntry) == 6 && sizeof(TableItem) == 10);

inline constexpr int kTableMaxLines = 29;
inline constexpr int kTableLinkAreas = 500;
inline constexpr int kTableLinkAreasUsed = 498;
inline constexpr int kTableMaxHighlights = 100;
inline constexpr int kTableMaxCells = 20;

struct TableItemLayout {
    // The line starts past the first are left unset: a table of thousands of
    // items would clear them for nothing at every layout. The first is 0 so
    // that an item the layout skips reads as empty.
    TableItemLayout() { lineStart[0] = 0; }
    short xFirst = 0; // x of the first line: column x plus the indent
    short xNext = 0;  // x of the following lines: the column x
    WORD firstLine = 0;
    BYTE link = 0; // 2 for an item of a link entry (screen only)
    BYTE lineCount = 0;
    WORD lineStart[30]; // the first max(lineCount, 1) are set
    BYTE fixedRow = 0;
    BYTE fixedColumn = 0;
    int firstLinkArea = -1;
};

struct TableLinkArea {
    CRect rect;
    WORD link = 0;
    DWORD footnote = 0; // 1: the footnotes pane's area
};

// Text widths in the fonts of the text styles; the table window measures with
// its screen or printer fonts, tests with fixed metrics.
class ITableMeasure {
public:
    virtual ~ITableMeasure() = default;
    virtual int TextWidth(int nStyle, const char* text, int nLength) = 0;
    // The widths of the style's 256 characters (none negative), when a text's
    // width is the sum of its characters' widths; the layout then adds them up
    // itself instead of asking for every candidate line. Null measures each text.
    virtual const int* CharWidths(int) { return nullptr; }
};

// What the printer layout asks of the printing window.
class ITablePrinter : public ITableMeasure {
public:
    // Makes the printer fonts for a base size in tenths of a point.
    virtual void CreatePrintFonts(int nBaseTenths) = 0;
    // The landscape advice for a wide table on a portrait page; FALSE cancels.
    virtual BOOL ContinueInPortrait() = 0;
};

// The results of one layout.
struct TableLayoutResults {
    int totalLines = 0;
    int tableWidth = 0;
    int pitch = 0;
    int footnoteLines = 0;
    int headingLines = 0;
    int fixedEdge = 0;
};

class CArticleTable {
public:
    // The document's table nTable, laid out for the screen at once.
    CArticleTable(CArticleDocument* pDocument, short nTable, ITableMeasure& screen);
    // A table from the table area itself (tables data of that many bytes).
    CArticleTable(BYTE* pTables, DWORD nLength, short nTable, const CHitList* pPositions,
                  ITableMeasure& screen);
    ~CArticleTable();
    CArticleTable(const CArticleTable&) = delete;
    CArticleTable& operator=(const CArticleTable&) = delete;

    // FALSE when the block breaks its own bounds; such a table has no rows.
    BOOL IsValid() const { return m_pHeader != nullptr; }

    int LayOut();
    // The printer layout for a page of cx by cy printer pixels; 0 when the
    // reader cancels at the landscape advice or there is nothing to print.
    int LayOutForPrint(ITablePrinter& printer, int cx, int cy);

    // The byte offset of the non-blank character number nCount; -1 when none.
    int CountToOffset(int nCount) const;
    int GetMark(int nItem, int nMark) const;
    // The TABs the copy puts before the character at that text offset.
    int CountSkippedCells(DWORD dwOffset) const;
    // TRUE when some skipped cell's first item starts at that offset (the
    // copy asks CountSkippedCells only there).
    BOOL MayHaveSkippedCells(DWORD dwOffset) const;

    // The copy of a selection: its characters with a TAB for every skipped
    // cell before them, CR as CR LF, and a closing CR LF.
    std::string CopyText(DWORD dwStart, const char* pSelected, int nLength) const;

    BOOL IsFootnoteItem(int i) const;
    // The item index range of a row, end excluded.
    void RowItems(int nRow, int& first, int& end) const;

    short GetTableNumber() const { return m_nTable; }
    CArticleDocument* GetDocument() const { return m_pDocument; }

    // Read by the windows and panes.
    const TableBlockHeader* m_pHeader = nullptr;
    const TableLinkEntry* m_pLinks = nullptr;
    const TableRowEntry* m_pRows = nullptr;
    const TableCellEntry* m_pCells = nullptr;
    const TableItem* m_pItems = nullptr;
    BYTE* m_pText = nullptr;
    int m_nItems = 0; // the header's counts, 0 when the block is not valid
    int m_nRows = 0;
    int m_nCells = 0;
    int m_nLinks = 0;
    int m_nTextLength = 0;
    int m_nFirstFootnote = 0;
    int m_nFootnoteItems = 0;
    BOOL m_bHasFootnotes = FALSE;
    int m_nColumnCount = 0;
    BOOL m_bCentre = FALSE;

    std::vector<TableItemLayout> m_screen;
    std::vector<TableItemLayout> m_printer;
    std::unique_ptr<TableLinkArea[]> m_pLinkAreas;
    int m_nLinkAreas = 0;
    DWORD m_highlights[kTableMaxHighlights] = {};
    int m_nHighlights = 0;

    TableLayoutResults m_screenResults;
    int m_nFirstHighlightLine = 0;
    int m_nFirstHighlightX = 0;
    TableLayoutResults m_printResults;

    const char* ItemText(int i) const {
        return reinterpret_cast<const char*>(m_pText) + m_pItems[i].offset;
    }
    // The cells of a row, end excluded.
    int RowCellEnd(int nRow) const {
        return nRow + 1 < m_nRows ? m_pRows[nRow + 1].firstCell : m_nCells;
    }
    int CellItemEnd(int nCell) const {
        return nCell + 1 < m_nCells ? m_pCells[nCell + 1].firstItem : m_nItems;
    }

private:
    struct Grid {
        int columnX[kTableMaxCells + 1][kTableMaxCells] = {};
        int textWidth[kTableMaxCells + 1] = {};
        int pitch[kTableMaxCells + 1] = {};
        int tableWidth[kTableMaxCells + 1] = {};
    };
    struct Pass;
    static Grid ScreenGrid();
    void Build(BYTE* pTables, DWORD nLength, short nTable, const CHitList* pPositions);
    BOOL Locate(BYTE* pTables, DWORD nLength, short nTable);
    int Run(ITableMeasure& m, const Grid& grid, BOOL bScreen, std::vector<TableItemLayout>& out,
            TableLayoutResults& results);
    void LayItem(Pass& p, int i);
    void MakeLinkAreas();

    CArticleDocument* m_pDocument = nullptr;
    short m_nTable = 0;
    ITableMeasure& m_screenMeasure;
};
