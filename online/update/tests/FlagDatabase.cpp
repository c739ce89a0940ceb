/*
 * Builds the database that the flag file tests start from and reads a whole database back as text.
 * ReadState opens a text-only recordset on each table and collects its rows, so two states compare
 * with a plain ==. The constructor writes the database file first and then opens it, and hands the
 * open database to the fake services.
 */
#include "FlagDatabase.h"

#include "core/data/SystemSet.h"
#include "testing/temp_dir.h"

#include <algorithm>

namespace ov::testing {
namespace {

// Every column of one table, read as text.
class CWholeTableSet : public CDaoRecordset {
public:
    CWholeTableSet(CDaoDatabase* db, const authoring::DbTable& table)
        : CDaoRecordset(db), m_table(table), m_values(table.columns.size()) {
        // The recordset has to know its column count before it is opened, and it must match the
        // number of DFX calls in DoFieldExchange.
        m_nFields = static_cast<int>(table.columns.size());
    }
    CString GetDefaultSQL() override { return CString("[") + m_table.name + "]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        for (size_t i = 0; i < m_values.size(); ++i)
            DFX_Text(pFX, CString("[") + m_table.columns[i].name + "]", m_values[i]);
    }
    std::string Row() const {
        std::string row;
        for (const CString& v : m_values)
            row += std::string(v) + "\t";
        return row;
    }

private:
    // Only a reference: the table description must outlive the recordset.
    const authoring::DbTable& m_table;
    std::vector<CString> m_values;
};

} // namespace

DatabaseState ReadState(CDaoDatabase& db) {
    DatabaseState state;
    for (const authoring::DbTable& table : authoring::MainDatabaseTables()) {
        CWholeTableSet set(&db, table);
        set.Open(dbOpenSnapshot);
        // The lookup adds the table even when it has no rows, so an empty table still shows in the
        // state.
        std::vector<std::string>& rows = state[table.name];
        for (; !set.IsEOF(); set.MoveNext())
            rows.push_back(set.Row());
        // Row order in a table carries no meaning, so it must not make two states differ.
        // Duplicate rows stay and count.
        std::sort(rows.begin(), rows.end());
    }
    return state;
}

const authoring::DbCorpus& FlagDatabase::Corpus() {
    static const authoring::DbCorpus corpus = [] {
        authoring::DbCorpus c = authoring::GenerateCorpus(120);
        c["Table Data"].rows.push_back({"Edition", "2001", "7"});
        // With 42 recorded as applied, the tests' own files begin at 43.
        c["System Table"] = {{"Last Flag Increment"}, {{"flg00042.inc"}}, {}};
        return c;
    }();
    return corpus;
}

FlagDatabase::FlagDatabase() {
    authoring::WriteMainDatabase(DatabaseHostPath(), Corpus());
    database.OpenHostPath(DatabaseHostPath(), FALSE, FALSE);
    services.database = &database;
}

CString FlagDatabase::PutFile(const std::string& name, const std::string& bytes) {
    drives.File('C', "OV01K7MS/DOWNLOAD/" + name, bytes);
    return CString(("C:\\OV01K7MS\\DOWNLOAD\\" + name).c_str());
}

CString FlagDatabase::LastFlagIncrementText() {
    CSystemSet system(&database);
    system.Open(NULL, TRUE);
    return system.IsEOF() ? CString("(none)") : system.m_LastFlagIncrement;
}

} // namespace ov::testing
