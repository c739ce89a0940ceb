#pragma once
// The line-driven driver of the update files: each line is split into its
// "|" fields and added, deleted or passed on by the concrete parser. A file
// is applied inside one database transaction, so a stop, a refusal or an
// error leaves the database as it was before the file.
#include "core/data/XRecordset.h"

class CTextFile;
class CUpdateProcessStatus;
class IUpdateStopWindow;

class COVParser {
public:
    enum { maxFields = 20 };

    explicit COVParser(CXDatabase* pDatabase);
    virtual ~COVParser();
    COVParser(const COVParser&) = delete;
    COVParser& operator=(const COVParser&) = delete;

    virtual BOOL AddRecord();
    virtual BOOL DeleteRecord();
    virtual BOOL SplitFields();
    virtual BOOL DeleteAll();
    // TRUE when the file was applied whole and committed. FALSE when it was
    // not applied at all: its checksum fails, it cannot be opened, a line is
    // refused (GetRefusal says which), the reader pressed Stop, or the
    // database refused to start the transaction. An exception from the
    // database is passed on after the file was rolled back.
    virtual BOOL ParseFile(const CString& strPath, IUpdateStopWindow* pStop,
                           CUpdateProcessStatus* pStatus);
    // Reads the next record line; FALSE at the end of the records.
    virtual BOOL ReadLine();
    virtual void FillRecord() = 0;
    virtual BOOL OpenFile(const CString& strPath);
    virtual BOOL IsAddLine() = 0;
    virtual BOOL IsDeleteLine() = 0;
    virtual BOOL HandleOtherLine() = 0;
    virtual void CreateRecordset() = 0;
    virtual void CloseRecordset();
    virtual int GetFieldCount() = 0;
    virtual BOOL ReplacesAll() = 0;
    virtual void BeginParse() {}
    virtual void EndParse() {}
    // The last writes of a file, inside its transaction, after EndParse.
    virtual void CommitParse() {}

    // Why the last ParseFile applied nothing; empty after a commit.
    const CString& GetRefusal() const { return m_strRefusal; }
    const CString& GetFileName() const { return m_strFileName; }
    const CString& GetField(int i) const { return m_fields[i]; }
    const CString& GetLine() const { return m_strLine; }
    BOOL WasStopped() const { return m_bStopped; }

protected:
    // A record line the file cannot be applied with: the file is refused.
    void Refuse(LPCTSTR pszWhy);
    BOOL IsRefused() const { return !m_strRefusal.IsEmpty(); }
    CXDatabase* GetDatabase() const { return m_pDatabase; }

    CString m_strPath;
    CTextFile* m_pTextFile = nullptr;
    CXRecordset* m_pRecordset = nullptr;
    // The selections of the last delete line, bound as parameters.
    CString m_strRitFilter;
    CString m_strRinCodeFilter;
    CString m_fields[maxFields];
    CString m_strLine = " ";
    CString m_strFileName;

private:
    BOOL ApplyLines(IUpdateStopWindow* pStop, CUpdateProcessStatus* pStatus);
    // After a short line: only blank or short non-record lines may follow
    // up to the checksum or the end.
    void CheckTail();

    CXDatabase* m_pDatabase;
    CString m_strRefusal;
    DWORD m_dwFileSize = 0;
    int m_nLineNumber = 0;
    BOOL m_bStopped = FALSE;
};

// How the parser selects rows of a set by one key, the key bound as a
// parameter so no text of a downloaded file becomes part of the SQL.
class IKeyedRows {
public:
    virtual ~IKeyedRows() = default;
    // The rows whose column equals the key; open or requery after.
    virtual void SelectKey(LPCTSTR pszColumn, const CString& strKey) = 0;
    // No rows: a set opened only to add to.
    virtual void SelectNone() = 0;
    virtual void SelectAll() = 0;
};

// Deletes every row whose column equals the key, then leaves the set
// selecting nothing (so it holds no rows in memory while lines are added).
void DeleteKeyedRows(CXRecordset& set, IKeyedRows& keys, LPCTSTR pszColumn, const CString& strKey);

template <class TSet> class CKeyedSet : public TSet, public IKeyedRows {
public:
    explicit CKeyedSet(CXDatabase* pDatabase) : TSet(pDatabase) { SelectNone(); }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        // First, so it stays within the set's parameter count whatever the set binds.
        if (m_bKeyed) {
            pFX->SetFieldType(CDaoFieldExchange::param);
            DFX_Text(pFX, "SelectedKey", m_key);
        }
        TSet::DoFieldExchange(pFX);
    }
    void SelectKey(LPCTSTR pszColumn, const CString& strKey) override {
        m_key = strKey;
        m_bKeyed = TRUE;
        this->m_strFilter.Format("%s = [SelectedKey]", pszColumn);
        this->m_nParams = 1;
    }
    void SelectNone() override {
        m_bKeyed = FALSE;
        this->m_strFilter = "1 = 0";
        this->m_nParams = 0;
    }
    void SelectAll() override {
        m_bKeyed = FALSE;
        this->m_strFilter.Empty();
        this->m_nParams = 0;
    }

private:
    CString m_key;
    BOOL m_bKeyed = FALSE;
};
