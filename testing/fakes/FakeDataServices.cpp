/*
 * Answers data-service, locator and message-box calls from fields the test fills, and records what
 * was shown or reported. The constructor puts the object in all three seams and the destructor
 * puts back what it found, so overlapping instances must end in reverse order of their making.
 * Reports sit in one list shared by all instances.
 */
#include "testing/fakes/FakeDataServices.h"

#include <cstring>

#include "search/romlink/RomLinkTable.h"

namespace ov::testing {

CFakeOnlineReference::CFakeOnlineReference(const CRin& rin, LPCTSTR pszFileName,
                                           const CString& strDownloadFolder)
    : m_strFile(pszFileName), m_strFolder(strDownloadFolder) {
    m_nRin = rin.GetNumber();
}

CReference* CFakeOnlineReference::Clone() const {
    // The constructor supplies the two strings this class adds; CopyFrom then brings over the
    // state held by the base.
    auto* clone = new CFakeOnlineReference(CRin(m_nRin), m_strFile, m_strFolder);
    clone->CopyFrom(*this);
    return clone;
}

namespace {
int RecordReport(const char* text, UINT) {
    FakeDataServices::Reports().push_back(text ? text : "");
    return 1;
}
} // namespace

std::vector<std::string>& FakeDataServices::Reports() {
    // Static because RecordReport is installed as a plain function pointer and has no instance to
    // write to.
    static std::vector<std::string> reports;
    return reports;
}

FakeDataServices::FakeDataServices()
    : m_previous(GetDataServices()), m_previousLocator(SetDataFileLocator(this)),
      m_previousMessageBox(SetMessageBoxService(this)) {
    SetDataServices(this);
    Reports().clear();
    pl::afx::SetErrorReporter(&RecordReport);
}

FakeDataServices::~FakeDataServices() {
    pl::afx::SetErrorReporter(nullptr);
    SetDataServices(m_previous);
    SetDataFileLocator(m_previousLocator);
    SetMessageBoxService(m_previousMessageBox);
}

void FakeDataServices::AddRomLink(long nRin, const char* pszDigits, DWORD dwBlock, DWORD dwCount) {
    RomLinkRecord rec = {};
    rec.nRin = static_cast<INT32>(nRin);
    std::memcpy(&rec.chDisc, pszDigits, 4);
    // Block in the low 24 bits, count in the top 8: block 0x123 with count 2 gives 0x02000123.
    rec.dwLocation = (dwBlock & 0xFFFFFF) | (dwCount << 24);
    romLinks[nRin] = rec;
}

BOOL FakeDataServices::GetRomLinkRecord(long nRin, RomLinkRecord* pOut) {
    if (!searchEngine || !tableLoaded)
        return FALSE;
    // Built afresh for each lookup, so a test may change romLinks between calls.
    std::vector<RomLinkRecord> records;
    for (const auto& [rin, rec] : romLinks)
        records.push_back(rec);
    CRomLinkTable table;
    table.SetRecords(std::move(records));
    return table.Lookup(nRin, pOut);
}

BOOL FakeDataServices::LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL) {
    // Tested before the disc and refuseDisc, so this kind shows its two messages whatever those
    // are.
    if (nKind == 15) {
        ShowMessageBox("Unknown DataDirType.", nullptr, 0);
        ShowMessageBox("Operation not supported.", nullptr, 0);
        return FALSE;
    }
    if (nDisc == 0 || refuseDisc)
        return FALSE;
    auto it = folders.find(nKind);
    if (it == folders.end())
        return FALSE;
    strFolder = static_cast<LPCTSTR>(it->second);
    return TRUE;
}

CReference* FakeDataServices::CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) {
    return new CFakeOnlineReference(rin, pszFileName, downloadFolder);
}

int FakeDataServices::ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
    messages.emplace_back(pszText ? pszText : "", nType);
    captions.emplace_back(pszCaption ? pszCaption : "");
    return IDOK;
}

} // namespace ov::testing
