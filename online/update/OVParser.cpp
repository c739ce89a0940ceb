/*
 * Applies one update file to the database as a unit. ParseFile verifies the checksum, starts a
 * transaction, opens the concrete parser's record set and hands over to ApplyLines, which loops
 * over ReadLine and SplitFields and calls the add, delete or other-line hook. Refuse stores a
 * reason while the lines are read, and a stored reason makes ApplyLines return FALSE, so ParseFile
 * rolls back. The record set is closed before the transaction is committed or rolled back.
 */
#include "online/update/OVParser.h"

#include "core/app/TextFile.h"
#include "online/update/UpdateProcessStatus.h"
#include "online/update/UpdateStopWindow.h"
#include "platform/dao/dao_exception.h"
#include "platform/kernel/clock.h"

#include <algorithm>
#include <string_view>

namespace {

// Lines of this length or less end the records.
constexpr int kShortLine = 7;

// The length is tested first because the view takes eight characters unseen. The match is
// case-sensitive.
BOOL IsChecksumLine(const CString& line) {
    return line.GetLength() >= 8 &&
           std::string_view(static_cast<LPCTSTR>(line), 8) == std::string_view("CHECKSUM");
}

CString NameOf(const CString& path) {
    // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
    // separator of either kind. With neither, slash is -1 and Mid(0) returns the whole path.
    const int slash = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(slash + 1);
}

} // namespace

void DeleteKeyedRows(CXRecordset& set, IKeyedRows& keys, LPCTSTR pszColumn, const CString& strKey) {
    keys.SelectKey(pszColumn, strKey);
    // SelectKey changes only the filter and its parameter; the set, which must already be open,
    // shows the matching rows after this requery.
    set.Requery();
    while (!set.IsEOF()) {
        set.Delete();
        // A deleted row remains the current one until the set moves, so each Delete needs its
        // MoveNext before the next test.
        set.MoveNext();
    }
    // Every row it showed is gone, so it shows none until its next requery.
    keys.SelectNone();
}

COVParser::COVParser(CXDatabase* pDatabase) : m_pDatabase(pDatabase) {
    for (CString& field : m_fields)
        field = " ";
}

COVParser::~COVParser() {
    // Inside a destructor a virtual call reaches this class's own version, so an override of
    // CloseRecordset in a derived parser does not run here.
    CloseRecordset();
    if (m_pTextFile) {
        m_pTextFile->Close();
        delete m_pTextFile;
    }
}

void COVParser::Refuse(LPCTSTR pszWhy) {
    // The first reason wins; later ones are dropped. IsRefused tests this same text, so a stored
    // reason is also what marks the file as refused.
    if (m_strRefusal.IsEmpty())
        m_strRefusal.Format("%s: %s", static_cast<LPCTSTR>(m_strFileName), pszWhy);
}

BOOL COVParser::OpenFile(const CString& strPath) {
    m_strPath = strPath;
    // One parser can apply several files in turn. It owns the text file, which is kept until the
    // next OpenFile or the destructor.
    if (m_pTextFile) {
        m_pTextFile->Close();
        delete m_pTextFile;
    }
    m_pTextFile = new CTextFile;
    if (!m_pTextFile->Open(strPath, CFile::modeRead | CFile::typeBinary | CFile::shareDenyWrite))
        return FALSE;
    m_dwFileSize = static_cast<DWORD>(m_pTextFile->GetLength());
    return TRUE;
}

void COVParser::CloseRecordset() {
    if (!m_pRecordset)
        return;
    if (m_pRecordset->IsOpen())
        m_pRecordset->Close();
    delete m_pRecordset;
    m_pRecordset = nullptr;
}

// Leaves the line in m_strLine and counts it, so messages number lines from 1. The end of the
// file, the checksum line and a short line all return FALSE; only a stored refusal tells a bad end
// from a good one.
BOOL COVParser::ReadLine() {
    if (!m_pTextFile->ReadLine(m_strLine))
        return FALSE;
    ++m_nLineNumber;
    // This test has to come before the length test: a checksum line has at least 8 characters,
    // more than kShortLine, and would otherwise pass as a record.
    if (IsChecksumLine(m_strLine))
        return FALSE;
    if (m_strLine.GetLength() > kShortLine)
        return TRUE;
    // A short line may only close the file: a record of its own, or records
    // after it, would otherwise be dropped without a word.
    CString why;
    if (IsAddLine() || IsDeleteLine()) {
        why.Format("line %d is too short for a record", m_nLineNumber);
        Refuse(why);
    } else {
        CheckTail();
    }
    return FALSE;
}

void COVParser::CheckTail() {
    // The loop moves m_nLineNumber on, so the number of the short line is kept for the message.
    const int shortLine = m_nLineNumber;
    while (m_pTextFile->ReadLine(m_strLine)) {
        ++m_nLineNumber;
        if (IsChecksumLine(m_strLine))
            return;
        if (IsAddLine() || IsDeleteLine()) {
            CString why;
            why.Format("records follow the short line %d", shortLine);
            Refuse(why);
            return;
        }
    }
}

// A run of bars counts as one separator, so an empty field takes no place: "-||00123" gives "-" in
// field 0 and "00123" in field 1. Text beyond the last wanted field is ignored.
BOOL COVParser::SplitFields() {
    // Each line stands alone: a field it lacks is blank, never the last line's.
    for (CString& field : m_fields)
        field = " ";
    // The cap keeps a parser that asks for more fields than maxFields from writing past m_fields.
    const int count = std::min<int>(GetFieldCount(), maxFields);
    const char* p = m_strLine;
    const char* const end = p + m_strLine.GetLength();
    int n = 0;
    while (p < end && n < count) {
        while (p < end && *p == '|')
            ++p;
        const char* start = p;
        while (p < end && *p != '|')
            ++p;
        if (p > start)
            m_fields[n++].SetString(start, static_cast<int>(p - start));
    }
    return TRUE;
}

BOOL COVParser::AddRecord() {
    // AddNew starts a blank row, FillRecord copies the split fields into it and Update writes it.
    // This works on a set that selects no rows.
    m_pRecordset->AddNew();
    FillRecord();
    m_pRecordset->Update();
    return TRUE;
}

BOOL COVParser::DeleteRecord() {
    m_strRitFilter = m_fields[1];
    // A CKeyedSet derives from both the record set and IKeyedRows, so the cast crosses from one
    // base to the other. It gives null for a set that cannot select by key, and then nothing is
    // deleted.
    auto* keyed = dynamic_cast<IKeyedRows*>(m_pRecordset);
    if (!keyed)
        return FALSE;
    DeleteKeyedRows(*m_pRecordset, *keyed, "[RIT]", m_strRitFilter);
    return TRUE;
}

BOOL COVParser::DeleteAll() {
    if (auto* keyed = dynamic_cast<IKeyedRows*>(m_pRecordset))
        keyed->SelectAll();
    else
        m_pRecordset->m_strFilter.Empty();
    // The set may have been opened on no rows; the requery makes the widened selection take effect
    // before the loop.
    m_pRecordset->Requery();
    while (!m_pRecordset->IsEOF()) {
        m_pRecordset->Delete();
        m_pRecordset->MoveNext();
    }
    return TRUE;
}

BOOL COVParser::ApplyLines(IUpdateStopWindow* pStop, CUpdateProcessStatus* pStatus) {
    if (ReplacesAll())
        DeleteAll();
    while (ReadLine()) {
        SplitFields();
        if (IsAddLine())
            AddRecord();
        else if (IsDeleteLine())
            DeleteRecord();
        else
            HandleOtherLine();
        if (pStop) {
            // Progress and the stop test come after each whole line, so a stop never falls in the
            // middle of a record.
            const DWORD pos = m_pTextFile->GetPosition();
            int percent;
            if (pStatus)
                percent = static_cast<int>(pStatus->GetPercent(static_cast<int>(pos)));
            else
                percent = m_dwFileSize ? static_cast<int>(uint64_t(pos) * 100 / m_dwFileSize) : 100;
            pStop->SetProgress(percent);
            if (pStop->CheckForStop()) {
                // The flag lets a caller tell a stop from a refusal, since both return FALSE and
                // are rolled back.
                m_bStopped = TRUE;
                return FALSE;
            }
        }
    }
    return !IsRefused();
}

BOOL COVParser::ParseFile(const CString& strPath, IUpdateStopWindow* pStop,
                          CUpdateProcessStatus* pStatus) {
    // Set before anything can call Refuse, which puts this name in front of its reason. The resets
    // below let the parser be used again after a failed file.
    m_strFileName = NameOf(strPath);
    m_strRefusal.Empty();
    m_bStopped = FALSE;
    m_nLineNumber = 0;

    // A download cut short or damaged fails its checksum and is never applied.
    try {
        if (!VerifyFileChecksum(strPath)) {
            Refuse("the checksum does not match");
            return FALSE;
        }
    } catch (CFileException* e) {
        e->Delete();
        return FALSE;
    }
    if (!m_pDatabase->BeginTrans()) {
        Refuse("the database cannot start a transaction");
        return FALSE;
    }
    // For exceptions once the record set is open. EndParse can run here without BeginParse, if
    // OpenFile throws, or for a second time, if CommitParse throws, so an override must cope with
    // both.
    auto rollBack = [&] {
        EndParse();
        CloseRecordset();
        m_pDatabase->Rollback();
    };
    try {
        CreateRecordset();
        m_pRecordset->Open(NULL, FALSE);
    } catch (CException* e) {
        // The record set reports its own database errors.
        if (!e->IsKindOf(RUNTIME_CLASS(CDaoException)))
            e->ReportError();
        e->Delete();
        CloseRecordset();
        m_pDatabase->Rollback();
        return FALSE;
    }
    // Without a status object this call drives the whole bar from 0 to 100; with one, the
    // percentages come from that object and the bar is not reset for each file.
    if (pStop && !pStatus)
        pStop->SetProgress(0);
    BOOL applied = FALSE;
    try {
        if (OpenFile(strPath)) {
            BeginParse();
            applied = ApplyLines(pStop, pStatus);
            EndParse();
            // Runs only for a file whose lines all went in, and still inside the transaction, so
            // its writes are kept or undone together with the records.
            if (applied)
                CommitParse();
        }
    } catch (...) {
        rollBack();
        throw;
    }
    CloseRecordset();
    // CommitTrans is tried only when the lines were applied. A failed commit gets a reason and is
    // rolled back like any other failure.
    if (!applied || !m_pDatabase->CommitTrans()) {
        if (applied)
            Refuse("the database refused to commit the file");
        m_pDatabase->Rollback();
        return FALSE;
    }
    if (pStop && !pStatus) {
        pStop->SetProgress(99);
        pStop->SetProgress(100);
        ::Sleep(200);
    }
    return TRUE;
}
