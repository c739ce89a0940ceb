/*
 * Turns an object name into a path under the application's download folder and looks that path up
 * on disk to decide whether the item is there. GetFileName and GetDataFolder both ask the
 * application services for the folder on each call, and IsAvailable builds on GetFileName.
 * Mini-article references only fill in inherited fields.
 */
#include "online/cloud/OnlineReference.h"

#include "core/app/FileStatus.h"
#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"

IMPLEMENT_DYNAMIC(COnlineReference, CReference)
IMPLEMENT_DYNAMIC(CMiniArticleReference, CReference)

namespace {

// Gives an empty string when there are no application services; GetDataFolder then returns FALSE
// without showing a message.
CString DownloadFolder() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetDownloadFolder() : CString();
}

} // namespace

COnlineReference::COnlineReference(const CRin& rin, LPCTSTR pszObject)
    : m_strObject(pszObject ? pszObject : "") {
    m_nRin = rin.GetNumber();
}

COnlineReference::COnlineReference(const COnlineReference& other)
    : CReference(other), m_strObject(other.m_strObject) {}

COnlineReference::~COnlineReference() = default;

CString COnlineReference::GetFileName() {
    if (m_strObject.IsEmpty())
        return CString();
    // Plain concatenation, so the folder string must already end in a separator.
    return DownloadFolder() + m_strObject;
}

BOOL COnlineReference::GetDataFolder(CString& strFolder, BOOL) {
    strFolder = DownloadFolder();
    if (!strFolder.IsEmpty()) {
        CFileStatus status;
        // Drops the trailing separator, so that the directory itself is looked up.
        const CString folder = strFolder.Left(strFolder.GetLength() - 1);
        if (!CFile::GetStatus(folder, status) || !(status.m_attribute & CFile::directory)) {
            OVMessageBox("The download directory is not configured properly and could not be "
                         "found.",
                         nullptr, MB_OK | MB_ICONEXCLAMATION);
            strFolder.Empty();
        }
    }
    return !strFolder.IsEmpty();
}

BOOL COnlineReference::IsAvailable() {
    const CString path = GetFileName();
    CFileStatus status;
    return !path.IsEmpty() && GetFileStatus(path, status);
}

CReference* COnlineReference::Clone() const {
    return new COnlineReference(*this);
}

CMiniArticleReference::CMiniArticleReference(CRin rin, LPCTSTR pszTitle, LPCTSTR pszText) {
    m_nRin = rin.GetNumber();
    SetTitle(pszTitle);
    // The article's text is kept in the inherited link.
    SetLink(pszText);
    m_dwMediaType = OV_MEDIA_MINI_ARTICLE;
}

CMiniArticleReference::~CMiniArticleReference() = default;
