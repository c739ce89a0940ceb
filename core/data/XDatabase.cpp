/*
 * Opens the main database from the program folder and turns failures into a message and FALSE, so
 * callers test a result and need no try block. The path is built and the file checked before the
 * DAO engine is asked to open it. The transaction calls go to the workspace, not the database
 * object, and swallow its exceptions in the same way but without a message.
 */
#include "core/data/XDatabase.h"

#include "core/data/DataServices.h"
#include "core/services/MessageBoxService.h"
#include "platform/fs/fileapi.h"

IMPLEMENT_DYNAMIC(CXDatabase, CDaoDatabase)

BOOL CXDatabase::Open() {
    CDataServices* services = GetDataServices();
    CString name;
    if (!name.LoadString(IDS_OV_MAIN_DATABASE) || name.IsEmpty())
        name = OV_MAIN_DATABASE_NAME;
    // The name is joined on directly, so the folder has to end in a backslash: "C:\OV01K7MS\" and
    // "ov01k7.mdb" make the full path. With no services the bare name is left, which Windows looks
    // up in the current folder.
    const CString path = (services ? services->GetProgramFolder() : CString()) + name;
    try {
        // Missing and read-only files are told apart here because the handler below describes
        // every DAO exception as damage.
        const DWORD attributes = ::GetFileAttributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            CString text;
            text.Format("The Orvalen database file \"%s\" could not be found.",
                        static_cast<LPCTSTR>(path));
            OVMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            CString text;
            text.Format(
                "The Orvalen database file \"%s\" is read-only and connot be opened properly.",
                static_cast<LPCTSTR>(path));
            OVMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        // Neither exclusive nor read-only: the set classes edit rows through this connection.
        CDaoDatabase::Open(path, FALSE, FALSE, "");
        return TRUE;
    } catch (CDaoException* e) {
        // The engine's own words mean nothing to the reader: which file, and
        // what to do about it.
        e->Delete();
        CString text;
        text.Format("The Orvalen database file \"%s\" is damaged and cannot be read.\nCopy it "
                    "again from the disc (or install Orvalen again) and start Orvalen again.",
                    static_cast<LPCTSTR>(path));
        OVMessageBox(text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    } catch (CException* e) {
        // Failures that are not DAO errors keep their own text. Both handlers delete the
        // exception, since MFC exceptions caught by pointer belong to the catcher.
        e->ReportError();
        e->Delete();
        return FALSE;
    }
}

BOOL CXDatabase::BeginTrans() {
    try {
        m_pWorkspace->BeginTrans();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL CXDatabase::CommitTrans() {
    try {
        m_pWorkspace->CommitTrans();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}

BOOL CXDatabase::Rollback() {
    try {
        m_pWorkspace->Rollback();
        return TRUE;
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
}
