#include "search/romlink/RomLinkTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/app/DataFileKind.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "search/common/DisplayErrorMessage.h"

const long CRomLinkTable::kDefaultRins[kDefaults] = {20,      2000461, 3000258,
                                                     4010010, 4020019, 4040006};

namespace {

bool IsSeparator(char c) {
    return c == '|' || c == '\r' || c == '\n';
}

// A field read as the C runtime reads a number: leading blanks and a sign,
// then digits up to the first other character; none reads as 0. Beyond the
// 32 bits of a long it stops at the nearest end.
long long Number(const std::string& token) {
    const long long v = std::strtoll(token.c_str(), nullptr, 10);
    return std::clamp<long long>(v, INT32_MIN, INT32_MAX);
}

// Looking up halves the table, which only works in order; a table written
// out of order is put in order rather than answered wrongly. Parsed records
// come here in order already and are left as they are.
void SortByRin(std::vector<RomLinkRecord>& records) {
    auto byRin = [](const RomLinkRecord& a, const RomLinkRecord& b) { return a.nRin < b.nRin; };
    if (!std::is_sorted(records.begin(), records.end(), byRin))
        std::stable_sort(records.begin(), records.end(), byRin);
}

} // namespace

size_t CRomLinkTable::Parse(const char* pText, size_t nLength,
                            std::vector<RomLinkRecord>& records) {
    records.clear();
    size_t p = 0;
    int field = 0;
    RomLinkRecord rec = {};
    while (p < nLength) {
        while (p < nLength && IsSeparator(pText[p]))
            ++p;
        if (p >= nLength)
            break;
        size_t end = p;
        while (end < nLength && !IsSeparator(pText[end]))
            ++end;
        const std::string token(pText + p, end - p);
        p = end;
        if (field == 0 && records.size() == kMaxRecords) {
            OVMessageBox("Romlink.dat exceeds MAX_ROMRECORDS.", nullptr,
                         MB_OK | MB_ICONEXCLAMATION);
            AfxThrowUserException();
        }
        const long long v = Number(token);
        switch (field) {
        case 0:
            rec.nRin = static_cast<INT32>(v);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            (&rec.chDisc)[field - 1] = static_cast<char>('0' + v);
            break;
        case 5:
            // The low 24 bits are the location, as the table stores it.
            rec.dwLocation = (rec.dwLocation & 0xFF000000u) | (static_cast<DWORD>(v) & 0xFFFFFF);
            break;
        default:
            rec.dwLocation = (rec.dwLocation & 0xFFFFFF) | (static_cast<DWORD>(v) & 0xFF) << 24;
            break;
        }
        if (++field == 7) {
            records.push_back(rec);
            rec = RomLinkRecord{};
            field = 0;
        }
    }
    if (field != 0)
        records.push_back(rec);
    SortByRin(records);
    return records.size();
}

BOOL CRomLinkTable::Load() {
    std::string folder;
    if (!OVLocateDataFile(folder, kindArticleStore, 1, TRUE))
        AfxThrowUserException();
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    const CString path = CString(folder.c_str()) + "ROM_LINK.DAT";
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
        error.ReportError();
        return FALSE;
    }
    std::vector<RomLinkRecord> records;
    try {
        const DWORD length = file.GetLength();
        std::unique_ptr<char[]> text(new char[static_cast<size_t>(length) + 1]);
        if (file.Read(text.get(), length) != length) {
            file.Close();
            DisplayErrorMessage("Cannot read ROM_LINK.DAT");
            return FALSE;
        }
        text[length] = '\0';
        file.Close();
        if (Parse(text.get(), length, records) == 0) {
            DisplayErrorMessage("ROM_LINK.DAT is damaged: it holds no record");
            return FALSE;
        }
    } catch (CFileException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    // A table and a store of two different writes (one stopped between its
    // renames) would send articles to the wrong blocks: the pair is refused.
    CFileStatus store;
    if (CFile::GetStatus(CString(folder.c_str()) + "OV.DAT", store) && store.m_size >= 0 &&
        !RomLinksFitStore(records.data(), records.size(),
                          static_cast<unsigned long long>(store.m_size))) {
        DisplayErrorMessage("ROM_LINK.DAT does not belong with the OV.DAT beside it: the article "
                            "files were not written whole. Write both again.");
        return FALSE;
    }
    SetRecords(std::move(records));
    return TRUE;
}

void CRomLinkTable::SetRecords(std::vector<RomLinkRecord> records) {
    SortByRin(records);
    m_records = std::move(records);
    m_bLoaded = TRUE;
    FillDefaults();
}

void CRomLinkTable::FillDefaults() {
    // Each is looked up as any RIN is; one the table lacks takes the default
    // already filled for its range, or zeros.
    for (RomLinkRecord& d : m_defaults)
        d = RomLinkRecord{};
    for (int i = 0; i < kDefaults; ++i) {
        RomLinkRecord found = {};
        Lookup(kDefaultRins[i], &found);
        m_defaults[i] = found;
    }
}

const RomLinkRecord* CRomLinkTable::Find(long nRin, size_t& nPlace) const {
    const size_t n = m_records.size();
    auto rinAt = [this](size_t i) { return static_cast<long>(m_records[i].nRin); };
    // The first record at or above nRin lies in [lo, hi], hi meaning none below it.
    size_t lo = 0, hi = n;
    if (nPlace < n) {
        if (rinAt(nPlace) == nRin)
            return &m_records[nPlace];
        if (rinAt(nPlace) < nRin) {
            // Gallop on from the last place: the next RIN is mostly close.
            lo = nPlace + 1;
            size_t step = 1;
            while (lo + step - 1 < n && rinAt(lo + step - 1) < nRin) {
                lo += step;
                step *= 2;
            }
            hi = std::min(n, lo + step - 1);
        } else {
            hi = nPlace;
        }
    }
    auto it = std::lower_bound(
        m_records.begin() + static_cast<long>(lo), m_records.begin() + static_cast<long>(hi), nRin,
        [](const RomLinkRecord& r, long rin) { return static_cast<long>(r.nRin) < rin; });
    nPlace = static_cast<size_t>(it - m_records.begin());
    return it != m_records.end() && it->nRin == nRin ? &*it : nullptr;
}

int CRomLinkTable::DefaultFor(long nRin) {
    if (nRin < 1000000)
        return 0;
    if (nRin < 3000000)
        return 1;
    if (nRin < 4010000)
        return 2;
    if (nRin < 4020000)
        return 3;
    // The QuickTime VR class has its own representative item.
    if (nRin >= 4040000 && nRin < 4050000)
        return 5;
    return 4;
}

BOOL CRomLinkTable::Lookup(long nRin, RomLinkRecord* pOut) const {
    size_t place = m_records.size();
    return Lookup(nRin, pOut, place);
}

BOOL CRomLinkTable::Lookup(long nRin, RomLinkRecord* pOut, size_t& nPlace) const {
    if (!pOut)
        return TRUE;
    if (const RomLinkRecord* r = Find(nRin, nPlace))
        *pOut = *r;
    else
        *pOut = m_defaults[DefaultFor(nRin)];
    return TRUE;
}
