#pragma once
// The resource link table: one record per resource identification number
// (RIN), read from ROM_LINK.DAT, saying on which disc, as which media type,
// at which block of the article store and over how many blocks an item lies.
// A RIN the table lacks is answered with the default item of its range.
#include <string>
#include <vector>

#include "core/data/RomLinkRecord.h"
#include "platform/afx/afx.h"

class CRomLinkTable {
public:
    enum { kMaxRecords = 30000, kDefaults = 6 };
    // The RINs of the representative items, looked up once after loading:
    // an article, a picture, the flat world map, an animation, a video and a
    // QuickTime VR item.
    static const long kDefaultRins[kDefaults];

    // Reads ROM_LINK.DAT from the folder the data-file locator gives for the
    // article store of disc 1, then fills the default records. FALSE after
    // the reader was told (a file error, or a damaged table); throws the user
    // exception when the locator cannot find the disc, or after telling the
    // reader that the table holds more than 30,000 records.
    BOOL Load();
    // The records of a text, tokens cut at '|', CR and LF; seven make a
    // record, and a record cut short by the end keeps zero bytes. Each token
    // reads as a number does in the C runtime (its leading digits, else 0).
    // The user exception after the message when a 30,001st record would
    // begin. The records come out in RIN order; returns how many.
    static size_t Parse(const char* pText, size_t nLength, std::vector<RomLinkRecord>& records);
    // Takes records (tests and tools) and fills the default records from them.
    void SetRecords(std::vector<RomLinkRecord> records);

    BOOL IsLoaded() const { return m_bLoaded; }
    // Bytes in use: 12 times the number of records.
    DWORD GetSize() const { return static_cast<DWORD>(m_records.size() * sizeof(RomLinkRecord)); }
    const std::vector<RomLinkRecord>& GetRecords() const { return m_records; }
    const RomLinkRecord& GetDefaultRecord(int n) const { return m_defaults[n]; }

    // The record of nRin, or a copy of the default record of its range (with
    // that item's own RIN). Always TRUE.
    BOOL Lookup(long nRin, RomLinkRecord* pOut) const;
    // The same for RINs asked mostly in rising order: nPlace is where the
    // last one stood (the number of records before the first), and the search
    // starts there.
    BOOL Lookup(long nRin, RomLinkRecord* pOut, size_t& nPlace) const;
    // Which default record stands in for nRin: 0 below 1,000,000; 1 below
    // 3,000,000; 2 below 4,010,000; 3 below 4,020,000; 5 for the QuickTime VR
    // class (4,040,000 to 4,049,999); 4 for every other number.
    static int DefaultFor(long nRin);

private:
    // The record of nRin in the table, or null; nPlace as for Lookup.
    const RomLinkRecord* Find(long nRin, size_t& nPlace) const;
    void FillDefaults();

    std::vector<RomLinkRecord> m_records;
    RomLinkRecord m_defaults[kDefaults] = {};
    BOOL m_bLoaded = FALSE;
};
