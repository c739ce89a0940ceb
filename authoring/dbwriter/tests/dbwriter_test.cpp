#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "platform/dao/afxdao.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ov::authoring {
namespace {

class CCountSet : public CDaoRecordset {
public:
    CCountSet(CDaoDatabase* db, const char* table, const char* column)
        : CDaoRecordset(db), m_table(table), m_column(std::string("[") + column + "]") {}
    CString GetDefaultSQL() override { return CString("[") + m_table.c_str() + "]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, m_column.c_str(), m_value);
    }
    std::string m_table, m_column;
    CString m_value;
};

TEST(DbWriter, TsvValuesAndEscapes) {
    const DbRows rows = ParseTsv("A\tB\r\nx\\ty\tline\\none\n\nlast\t\\\\\n");
    EXPECT_EQ(rows.columns, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"x\ty", "line\none"}));
    EXPECT_EQ(rows.rows[1], (std::vector<std::string>{"last", "\\"}));
}

TEST(DbWriter, WritesTheCorpusIntoTheTenTables) {
    const DbCorpus corpus = ReadCorpusFolder(OV_DB_CORPUS);
    EXPECT_EQ(corpus.size(), 10u);
    EXPECT_EQ(MainDatabaseTables().size(), 10u);
    ov::testing::TempDir dir;
    WriteMainDatabase(dir / "ov01k7.mdb", corpus);
    CDaoDatabase db;
    db.OpenHostPath(dir / "ov01k7.mdb", TRUE, FALSE);
    for (const DbTable& t : MainDatabaseTables()) {
        SCOPED_TRACE(t.name);
        CCountSet set(&db, t.name, t.columns[0].name);
        set.Open();
        EXPECT_EQ(set.GetRecordCount(), static_cast<long>(corpus.at(t.name).rows.size()));
    }
    CCountSet title(&db, "Flag File", "Title");
    title.m_strFilter = "[Title] = 'o''connell HARBOUR'";
    title.Open();
    ASSERT_EQ(title.GetRecordCount(), 1);
    EXPECT_STREQ(title.m_value, "O'Connell harbour");
}

TEST(DbWriter, RefusesUnknownTablesColumnsAndShortRows) {
    ov::testing::TempDir dir;
    EXPECT_THROW(WriteMainDatabase(dir / "a.mdb", {{"No Table", {{"X"}, {{"1"}}}}}),
                 std::runtime_error);
    EXPECT_THROW(WriteMainDatabase(dir / "b.mdb", {{"Flag File", {{"Nope"}, {{"1"}}}}}),
                 std::runtime_error);
    EXPECT_THROW(
        WriteMainDatabase(dir / "c.mdb", {{"Flag File", {{"RIT", "Type"}, {{"ws000001"}}}}}),
        std::runtime_error);
    EXPECT_THROW(ReadCorpusFolder(dir / "missing"), std::runtime_error);
    // Nothing is left behind by a failed write.
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "c.mdb"));
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "c.mdb.part"));
}

} // namespace
} // namespace ov::authoring
