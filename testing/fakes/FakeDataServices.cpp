#include "testing/fakes/FakeDataServices.h"

#include <cstring>

namespace ov::testing {

CFakeOnlineReference::CFakeOnlineReference(const CRin& rin, LPCTSTR pszFileName, const CString& strDownloadFolder)
    : m_strFile(pszFileName), m_strFolder(strDownloadFolder) {
    m_nRin = rin.GetNumber();
}

CReference* CFakeOnlineReference::Clone() const {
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
    static std::vector<std::string> reports;
    return reports;
}

FakeDataServices::FakeDataServices() : m_previous(GetDataServices()) {
    SetDataServices(this);
    Reports().clear();
    pl::afx::SetErrorReporter(&RecordReport);
}

FakeDataServices::~FakeDataServices() {
    pl::afx::SetErrorReporter(nullptr);
    SetDataServices(m_previous);
}

void FakeDataServices::AddRomLink(long nRin, const char* pszDigits, DWORD dwBlock, DWORD dwCount) {
    RomLinkRecord rec = {};
    rec.nRin = static_cast<INT32>(nRin);
    std::memcpy(&rec.chDisc, pszDigits, 4);
    rec.dwLocation = (dwBlock & 0xFFFFFF) | (dwCount << 24);
    romLinks[nRin] = rec;
}

BOOL FakeDataServices::GetRomLinkRecord(long nRin, RomLinkRecord* pOut) {
    if (!searchEngine || !tableLoaded) return FALSE;
    auto it = romLinks.find(nRin);
    if (it == romLinks.end()) {
        // The default items of the ranges, as the search engine answers.
        const long defaults[] = {nRin < 1000000 ? 1L : nRin < 3000000 ? 1000001L : nRin < 4010000 ? 3000001L
                                 : nRin < 4020000 ? 4010001L : 4020001L};
        it = romLinks.find(defaults[0]);
        if (it == romLinks.end()) return FALSE;
    }
    *pOut = it->second;
    return TRUE;
}

BOOL FakeDataServices::LocateDataFile(CString& strFolder, int nKind, int nDisc, BOOL) {
    if (nKind == 15) {
        ShowMessage("Unknown DataDirType.", 0);
        ShowMessage("Operation not supported.", 0);
        return FALSE;
    }
    if (nDisc == 0 || refuseDisc) return FALSE;
    auto it = folders.find(nKind);
    if (it == folders.end()) return FALSE;
    strFolder = it->second;
    return TRUE;
}

CReference* FakeDataServices::CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) {
    return new CFakeOnlineReference(rin, pszFileName, downloadFolder);
}

int FakeDataServices::ShowMessage(LPCTSTR pszText, UINT nType) {
    messages.emplace_back(pszText ? pszText : "", nType);
    return 1;
}

} // namespace ov::testing
