/*
 * Reads and writes the reader's object arrays as archives, with message boxes for failures.
 * Loading opens the file, reads records until the count is reached or damage stops it, and hands a
 * missing file on to the save, which creates it. Saving writes a temporary file completely and
 * then moves it over the real one. The two archive functions work on any CFile and show no
 * messages; those come from the path-based functions around them.
 */
#include "articles/notes/UserDataFile.h"

#include <memory>
#include <unordered_set>

#include "core/app/OVAppServices.h"
#include "core/app/WithBackslash.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"
#include "platform/fs/fileapi.h"

namespace {
void ShowException(CException* e) {
    char text[512] = "";
    if (!e->GetErrorMessage(text, sizeof text))
        std::snprintf(text, sizeof text, "%s", "The file could not be written.");
    OVMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}
} // namespace

CString OVUserDataPath(LPCTSTR pszName) {
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return CString();
    const CString folder = app->GetProgramFolder();
    CString path;
    app->GetProfileString(&path, "Orvalen 2001", "SNL", folder);
    // The program folder is already the default for a missing setting; this covers a setting that
    // is present but empty.
    if (path.IsEmpty())
        path = folder;
    return WithBackslash(path) + pszName;
}

BOOL ReadUserDataArchive(CFile& file, CObArray& arr, const CRuntimeClass* pClass) {
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    std::unordered_set<CObject*> seen;
    try {
        const DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CObject* ob = ar.ReadObject(pClass);
            if (!ob)
                continue; // an absent record
            // A tag naming an object read before would give one record two
            // owners: only class tags are written.
            if (!seen.insert(ob).second || !ob->IsKindOf(pClass))
                AfxThrowArchiveException(CArchiveException::badIndex);
            arr.Add(ob);
        }
    } catch (CException* e) {
        e->Delete();
        ar.Abort();
        // With a count of 3 and damage in the third record, arr keeps the first two.
        return FALSE;
    }
    ar.Abort();
    return TRUE;
}

void WriteUserDataArchive(CFile& file, const CObArray& arr) {
    // A store of thousands of records goes out in few writes, and its map
    // of written objects is sized once instead of growing record by record.
    CArchive ar(&file, CArchive::store, 64 * 1024);
    // This has to precede the first object written. Three notes ask for 19 map entries, which
    // leaves room for class entries beside the records.
    ar.SetStoreParams(static_cast<UINT>(arr.GetSize()) + 16);
    try {
        ar.WriteCount(static_cast<DWORD>(arr.GetSize()));
        for (INT_PTR i = 0; i < arr.GetSize(); ++i)
            ar.WriteObject(arr.GetAt(i));
        // Close writes out what is still buffered, so it can fail too; inside the try, that
        // failure reaches the caller like any other.
        ar.Close();
    } catch (...) {
        // Detaches the archive from the file, so that its destructor does not try to flush again
        // while the exception is passing.
        ar.Abort();
        throw;
    }
}

BOOL SaveUserDataFile(const CString& strPath, const CObArray& arr, const UserDataTexts& texts) {
    if (strPath.IsEmpty())
        return TRUE;
    const CString temp = strPath + ".tmp";
    CFile file;
    CFileException fe;
    if (!file.Open(temp, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &fe)) {
        CString text;
        text.Format("%s%d", texts.openFailed, fe.m_cause);
        OVMessageBox(text, nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    try {
        WriteUserDataArchive(file, arr);
        file.Flush();
        // The file is open for exclusive use and has to be closed before it can be renamed.
        file.Close();
    } catch (CException* e) {
        ShowException(e);
        e->Delete();
        file.Abort();
        ::DeleteFile(temp);
        return FALSE;
    }
    if (!::MoveFileEx(temp, strPath, MOVEFILE_REPLACE_EXISTING)) {
        CString text;
        text.Format("%s%d", texts.openFailed, static_cast<int>(::GetLastError()));
        OVMessageBox(text, nullptr, MB_OK | MB_ICONSTOP);
        ::DeleteFile(temp);
        return FALSE;
    }
    return TRUE;
}

BOOL LoadUserDataFile(const CString& strPath, CObArray& arr, const CRuntimeClass* pClass,
                      const UserDataTexts& texts) {
    if (strPath.IsEmpty())
        return TRUE;
    CFile file;
    CFileException fe;
    if (!file.Open(strPath, CFile::modeRead | CFile::shareDenyWrite, &fe)) {
        // Only a missing file is treated as a new store; any other cause, such as a missing
        // folder, is reported.
        if (fe.m_cause == CFileException::fileNotFound)
            return SaveUserDataFile(strPath, arr, texts);
        CString text;
        text.Format("%s%d", texts.openFailed, fe.m_cause);
        OVMessageBox(text, nullptr, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    const BOOL whole = ReadUserDataArchive(file, arr, pClass);
    // Abort closes the file without throwing, so the handle is released before a copy is made.
    file.Abort();
    if (!whole) {
        // The next save writes the survivors alone; the reader's file stays
        // beside it as it was found.
        ::CopyFile(strPath, strPath + ".damaged", FALSE);
        OVMessageBox(texts.corrupt, nullptr, MB_OK | MB_ICONEXCLAMATION);
    }
    // A damaged file also gives TRUE: the store goes on with the records that were read.
    return TRUE;
}
