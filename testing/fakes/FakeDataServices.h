#pragma once
// The application object as the data model sees it, for tests: a resource
// link table, a locator with fixed folders, recorded messages, and online
// references in a download folder. It stands in the data services, the
// locator and the message box at once.
#include "core/data/DataServices.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ov::testing {

// A downloaded item: its file lies in the download folder.
class CFakeOnlineReference : public CReference {
public:
    CFakeOnlineReference(const CRin& rin, LPCTSTR pszFileName, const CString& strDownloadFolder);
    CString GetFileName() override { return m_strFolder + m_strFile; }
    BOOL GetDataFolder(CString& strFolder, BOOL) override {
        strFolder = m_strFolder;
        return TRUE;
    }
    CReference* Clone() const override;
    const CString& GetLocalFileName() const { return m_strFile; }

private:
    CString m_strFile;
    CString m_strFolder;
};

class FakeDataServices : public CDataServices, public IDataFileLocator, public IMessageBoxService {
public:
    // Installs itself in the three seams (and an error reporter that records
    // reports); the services in force before come back afterwards.
    FakeDataServices();
    ~FakeDataServices() override;
    FakeDataServices(const FakeDataServices&) = delete;
    FakeDataServices& operator=(const FakeDataServices&) = delete;

    // The resource link table, answered by the search engine's own table: an
    // item the table lacks gets its range's default item (20, 2000461,
    // 3000258, 4010010, 4020019 or, for the QuickTime VR class, 4040006),
    // all zeros when that one is not listed either.
    bool searchEngine = true;
    bool tableLoaded = true;
    std::map<long, RomLinkRecord> romLinks;
    void AddRomLink(long nRin, const char* pszDigits, DWORD dwBlock, DWORD dwCount);

    // Folders by data-file kind; a kind not listed, or disc 0, is not found.
    std::map<int, CString> folders;
    bool refuseDisc = false;
    CString programFolder = "C:\\OV01K7MS\\";
    CString downloadFolder = "C:\\OV01K7MS\\DOWNLOAD\\";
    COVDatabase* database = nullptr;

    // Messages shown (text and style; their captions beside them) and
    // exceptions reported, in order.
    std::vector<std::pair<std::string, UINT>> messages;
    std::vector<std::string> captions; // "" for the application's title
    static std::vector<std::string>& Reports();

    BOOL GetRomLinkRecord(long nRin, RomLinkRecord* pOut) override;
    BOOL LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) override;
    CString GetProgramFolder() override { return programFolder; }
    CReference* CreateOnlineReference(const CRin& rin, LPCTSTR pszFileName) override;
    COVDatabase* GetDatabase() override { return database; }
    int ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) override;

private:
    CDataServices* m_previous;
    IDataFileLocator* m_previousLocator;
    IMessageBoxService* m_previousMessageBox;
};

} // namespace ov::testing
