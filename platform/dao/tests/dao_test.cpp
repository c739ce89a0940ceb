// The DAO classes against real database files.
#include "platform/dao/afxdao.h"
#include "platform/dao/dao_schema.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ov::testing::TempDir;

// Takes over the exception: the message is copied into a local buffer before Delete, so the caller
// must not touch e afterwards.
std::string DaoText(CException* e) {
    char text[512] = "";
    e->GetErrorMessage(text, sizeof text);
    e->Delete();
    return text;
}

// Returns "" when f throws nothing, so comparing with "" is how the tests ask whether a call was
// refused. Other exception types pass through and fail the test.
template <class F> std::string DaoError(F&& f) {
    try {
        f();
    } catch (CDaoException* e) {
        EXPECT_NE(e->m_pErrorInfo, nullptr);
        return DaoText(e);
    }
    return "";
}

class CPeopleSet : public CDaoRecordset {
public:
    // m_nFields has to match the three outputColumn exchanges below. The parameter count is left
    // to each test, which sets m_nParams when its filter names parameters.
    explicit CPeopleSet(CDaoDatabase* db) : CDaoRecordset(db) { m_nFields = 3; }
    CString GetDefaultSQL() override { return "[People]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[Name]", m_Name);
        DFX_Long(pFX, "[Age]", m_Age);
        DFX_Short(pFX, "[Group No]", m_Group);
        pFX->SetFieldType(CDaoFieldExchange::param);
        DFX_Text(pFX, "NameParam", m_NameParam);
        DFX_Long(pFX, "Low", m_Low);
        DFX_Long(pFX, "High", m_High);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        // MoveFirst throws on an empty set, so the count is checked first. After a full walk the
        // set stands at EOF, and a test must move before it reads a field again.
        if (GetRecordCount() == 0)
            return out;
        for (MoveFirst(); !IsEOF(); MoveNext())
            out.emplace_back(m_Name);
        return out;
    }
    CString m_Name;
    long m_Age = 0;
    short m_Group = 0;
    CString m_NameParam;
    long m_Low = 0, m_High = 0;
};

// Each test gets a fresh fixture, so changes to the five rows never reach another test. Members
// are destroyed in reverse order: database goes before dir, which holds its file.
class DaoTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir / "people.mdb";
        CDaoDatabase db;
        db.OpenHostPath(path, FALSE, TRUE);
        pl::dao::CreateTable(db, "People",
                             {{"Name", dbText}, {"Age", dbLong}, {"Group No", dbInteger}});
        pl::dao::CreateIndex(db, "People", "Name");
        CPeopleSet set(&db);
        set.Open();
        const std::pair<const char*, long> people[] = {
            {"anna", 31}, {"Bert", 45}, {"O'Hara", 27}, {"carla", 52}, {"Dirk", 19}};
        for (const auto& [name, age] : people) {
            set.AddNew();
            set.m_Name = name;
            set.m_Age = age;
            // Integer division gives the group: 31 becomes 3, 45 becomes 4 and 19 becomes 1.
            // Expected values further down rely on this.
            set.m_Group = static_cast<short>(age / 10);
            set.Update();
        }
        // The connection that created the file is closed and the file opened again without the
        // create flag, so tests read what was really stored.
        db.Close();
        database.OpenHostPath(path, FALSE, FALSE);
    }
    TempDir dir;
    std::string path;
    CDaoDatabase database;
};

TEST_F(DaoTest, FiltersSortsAndParameters) {
    CPeopleSet set(&database);
    set.m_strSort = "[Name]";
    set.Open();
    // Text sorts and compares without regard to case.
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"anna", "Bert", "carla", "Dirk", "O'Hara"}));
    // A doubled quote inside a Jet literal stands for one quote, so this compares with o'hara and
    // finds O'Hara despite the case.
    set.m_strFilter = "[Name] = 'o''hara'";
    set.Requery();
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"O'Hara"}));
    // Ages 20 to 50 let through anna (31), Bert (45) and O'Hara (27); BERT then removes Bert, as
    // parameters also compare without case. The sort by name still applies.
    set.m_strFilter = "[Age] Between [Low] And [High] And [Name] <> [NameParam]";
    set.m_nParams = 3;
    set.m_NameParam = "BERT";
    set.m_Low = 20;
    set.m_High = 50;
    set.Requery();
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"anna", "O'Hara"}));
    // A parameter's text is a value, whatever it holds.
    set.m_strFilter = "[Name] = [NameParam]";
    set.m_nParams = 1;
    // Pasted into the SQL, these quotes would close the literal and the OR would match every row.
    // As a value it equals no name, so the set is empty and both ends are true at once.
    set.m_NameParam = "x' OR '1'='1";
    set.Requery();
    EXPECT_TRUE(set.IsEOF() && set.IsBOF());
    set.m_strFilter = "[Name] In ('anna', 'DIRK') And [Group No] >= 1";
    set.m_nParams = 0;
    // Descending age puts anna (31) before Dirk (19), the same order as by name; the literal DIRK
    // still matches Dirk.
    set.m_strSort = "[Age] DESC";
    set.Requery();
    EXPECT_EQ(set.Names(), (std::vector<std::string>{"anna", "Dirk"}));
    // Filters the rewriter does not know are refused before the engine sees them.
    set.m_strFilter = "[Name] = 'a'; DROP TABLE People";
    EXPECT_NE(DaoError([&] { set.Requery(); }), "");
    // Five rows after the refused filter show that the table is still there and that the same set
    // can be queried again.
    set.m_strFilter = "";
    set.m_strSort = "";
    set.Requery();
    EXPECT_EQ(set.GetRecordCount(), 5);
}

// A set run again and again reuses the work of turning its request into the
// engine's terms; each run must still read with its own values and literals.
TEST_F(DaoTest, RepeatedQueriesReadTheirOwnValues) {
    CPeopleSet a(&database), b(&database);
    for (CPeopleSet* set : {&a, &b}) {
        set->m_strFilter = "[Name] <> 'carla' And [Age] Between [Low] And [High]";
        set->m_strSort = "[Age]";
        set->m_nParams = 3;
    }
    // Both sets send the same text with different bounds: a covers 27, 31 and 45, while b covers
    // 45 and 52 but loses carla to the literal. Both are opened before either is read, so mixed-up
    // values would show.
    a.m_Low = 20, a.m_High = 50;
    b.m_Low = 40, b.m_High = 60;
    a.Open();
    b.Open();
    EXPECT_EQ(a.Names(), (std::vector<std::string>{"O'Hara", "anna", "Bert"}));
    EXPECT_EQ(b.Names(), (std::vector<std::string>{"Bert"}));
    a.m_Low = 0, a.m_High = 30;
    a.Requery();
    EXPECT_EQ(a.Names(), (std::vector<std::string>{"Dirk", "O'Hara"}));
    // The same parameter names in other spellings, and a refused filter stays refused.
    CPeopleSet c(&database);
    // The exchange calls these parameters Low and High, so the match has to ignore case. NameParam
    // is counted in m_nParams too, although this filter does not use it.
    c.m_strFilter = "[Age] Between [LOW] And [high]";
    c.m_nParams = 3;
    c.m_Low = 50, c.m_High = 99;
    c.Open();
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"carla"}));
    c.m_strFilter = "[Name] = 'a'; DROP TABLE People";
    // Asked twice, because a refusal on the first run must not leave something behind that lets
    // the second run through.
    EXPECT_NE(DaoError([&] { c.Requery(); }), "");
    EXPECT_NE(DaoError([&] { c.Requery(); }), "");
}

// A set opened only to be read leaves out what editing needs; it reads the
// same rows and values, and the request opened for editing stays editable.
TEST_F(DaoTest, ASetOpenedToBeReadReadsWhatAnEditableOneReads) {
    database.Execute("INSERT INTO [People] (Name) VALUES ('nobody')"); // Age and group Null
    {
        CPeopleSet set(&database);
        set.m_strFilter = "[Name] = 'anna'";
        set.Open();
        ASSERT_EQ(set.GetRecordCount(), 1);
        set.Edit();
        // The explicit length 5 covers a, n, NUL, n, a; without it the text would end at the NUL.
        set.m_Name = CString("an\0na", 5); // a NUL inside stays in the text
        set.Update();
    }
    // Writes each row as name/age/group. The length is passed along with the name, since a plain
    // conversion would stop at the NUL and hide a cut text.
    auto rows = [&](CPeopleSet& set) {
        std::vector<std::string> out;
        for (set.MoveFirst(); !set.IsEOF(); set.MoveNext())
            out.push_back(std::string(set.m_Name, set.m_Name.GetLength()) + "/" +
                          std::to_string(set.m_Age) + "/" + std::to_string(set.m_Group));
        return out;
    };
    for (int round = 0; round < 2; ++round) { // the second round reuses the first's work
        CPeopleSet editable(&database), readOnly(&database);
        editable.m_strSort = readOnly.m_strSort = "[Age]";
        // The read-only set opens first with the same filter and sort, so if its leaner request
        // were reused for the editable set, CanUpdate below would fail.
        readOnly.Open(AFX_DAO_USE_DEFAULT_TYPE, nullptr, dbReadOnly);
        editable.Open();
        EXPECT_TRUE(editable.CanUpdate());
        EXPECT_FALSE(readOnly.CanUpdate());
        EXPECT_NE(DaoError([&] { readOnly.Edit(); }), "");
        EXPECT_EQ(readOnly.GetRecordCount(), 6);
        // The Null age sorts first and reads as 0, as does the Null group. The length 10 keeps the
        // whole of an\0na/31/3, NUL included.
        const std::vector<std::string> expected = {"nobody/0/0",  "Dirk/19/1",
                                                   "O'Hara/27/2", std::string("an\0na/31/3", 10),
                                                   "Bert/45/4",   "carla/52/5"};
        EXPECT_EQ(rows(readOnly), expected);
        EXPECT_EQ(rows(editable), expected);
    }
}

TEST_F(DaoTest, Positioning) {
    CPeopleSet set(&database);
    // By age the positions are Dirk 0, O'Hara 1, anna 2, Bert 3 and carla 4; the moves below count
    // on this order.
    set.m_strSort = "[Age]";
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 5);
    EXPECT_EQ(set.GetAbsolutePosition(), 0);
    EXPECT_STREQ(set.m_Name, "Dirk");
    set.Move(3);
    EXPECT_STREQ(set.m_Name, "Bert");
    set.MovePrev();
    EXPECT_EQ(set.GetAbsolutePosition(), 2);
    set.SetAbsolutePosition(4);
    EXPECT_STREQ(set.m_Name, "carla");
    // Stepping past the last row is allowed once and leaves no position (-1). Another step throws,
    // yet MovePrev still returns to the last row.
    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(set.GetAbsolutePosition(), -1);
    EXPECT_NE(DaoError([&] { set.MoveNext(); }), "");
    set.MovePrev();
    EXPECT_STREQ(set.m_Name, "carla");
    set.MoveFirst();
    // The front end mirrors this: one step before the first row gives BOF, a further step back
    // throws, and MoveNext returns to the first row.
    set.Move(-1);
    EXPECT_TRUE(set.IsBOF());
    EXPECT_NE(DaoError([&] { set.MovePrev(); }), "");
    set.MoveNext();
    EXPECT_STREQ(set.m_Name, "Dirk");
    // A jump far beyond the start stops at BOF instead of throwing, unlike SetAbsolutePosition,
    // which refuses 5 in a set whose last position is 4.
    set.Move(-10);
    EXPECT_TRUE(set.IsBOF());
    set.MoveLast();
    EXPECT_STREQ(set.m_Name, "carla");
    EXPECT_NE(DaoError([&] { set.SetAbsolutePosition(5); }), "");
    set.m_strFilter = "[Age] > 100";
    set.Requery();
    EXPECT_TRUE(set.IsBOF());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_EQ(DaoError([&] { set.MoveFirst(); }), "No current record.");
}

TEST_F(DaoTest, AddEditDelete) {
    {
        CPeopleSet set(&database);
        set.m_strSort = "[Name]";
        set.Open();
        ASSERT_TRUE(set.CanUpdate());
        // Sorted by name the set opens on anna, so this edit changes her age from 31 to 32.
        set.Edit();
        set.m_Age = 32;
        set.Update();
        EXPECT_EQ(set.m_Age, 32);
        set.MoveNext(); // Bert
        // Delete does not move on by itself: the MoveNext that follows leads from the deleted Bert
        // to carla.
        set.Delete();
        set.MoveNext();
        EXPECT_STREQ(set.m_Name, "carla");
        set.AddNew();
        EXPECT_STREQ(set.m_Name, "");
        set.m_Name = "Eve";
        set.m_Age = 60;
        set.Update();
        EXPECT_STREQ(set.m_Name, "carla"); // back on the record before AddNew
        set.Edit();
        set.m_Age = 1;
        // Dropping the edit must bring the stored 52 back into the member, not just skip the
        // write.
        set.CancelUpdate();
        EXPECT_EQ(set.m_Age, 52);
    }
    // A new set reads the table again, so it shows what was written and not what the first set
    // kept in memory. Eve now takes her sorted place.
    CPeopleSet again(&database);
    again.m_strSort = "[Name]";
    again.Open();
    EXPECT_EQ(again.Names(), (std::vector<std::string>{"anna", "carla", "Dirk", "Eve", "O'Hara"}));
    again.MoveFirst();
    EXPECT_EQ(again.m_Age, 32);
}

TEST_F(DaoTest, TransactionsRollBackEverything) {
    database.m_pWorkspace->BeginTrans();
    database.Execute("DELETE FROM [People] WHERE [Age] > 40", dbFailOnError);
    // Bert (45) and carla (52) are the two rows over 40.
    EXPECT_EQ(database.GetRecordsAffected(), 2);
    database.m_pWorkspace->BeginTrans(); // nested, as Jet allowed
    database.Execute("INSERT INTO [People] ([Name], [Age]) VALUES ('Zed', 9)");
    // Committing the inner level does not make Zed permanent: the outer Rollback removes him as
    // well, which the count of 5 below confirms.
    database.m_pWorkspace->CommitTrans();
    // A statement that fails inside the transaction is reported ...
    EXPECT_NE(DaoError([&] { database.Execute("INSERT INTO [Nobody] ([Name]) VALUES ('x')"); }),
              "");
    // ... and the rollback takes back everything done since BeginTrans.
    database.m_pWorkspace->Rollback();
    CPeopleSet set(&database);
    set.Open();
    EXPECT_EQ(set.GetRecordCount(), 5);
    // That Rollback closed the last open level, so another Rollback or CommitTrans has nothing to
    // end and must throw.
    EXPECT_NE(DaoError([&] { database.m_pWorkspace->Rollback(); }), "");
    EXPECT_NE(DaoError([&] { database.m_pWorkspace->CommitTrans(); }), "");
}

TEST_F(DaoTest, ReadOnlyAndBrokenFiles) {
    database.Close();
    CDaoDatabase ro;
    ro.OpenHostPath(path, TRUE, FALSE);
    EXPECT_FALSE(ro.CanUpdate());
    CPeopleSet set(&ro);
    // Opening with the default type succeeds on a read-only database; only changes are refused,
    // both through the set and through Execute.
    set.Open();
    EXPECT_FALSE(set.CanUpdate());
    EXPECT_NE(DaoError([&] { set.AddNew(); }), "");
    EXPECT_NE(DaoError([&] { ro.Execute("DELETE FROM [People]"); }), "");
    CPeopleSet snapshot(&ro);
    snapshot.Open(dbOpenSnapshot);
    EXPECT_EQ(snapshot.GetRecordCount(), 5);

    CDaoDatabase missing;
    EXPECT_NE(DaoError([&] { missing.OpenHostPath(dir / "none.mdb", FALSE, FALSE); }), "");
    EXPECT_FALSE(missing.IsOpen());
    // The file exists and can be opened, so the failure only appears when the engine first reads
    // the schema. The database must then count as not open.
    ov::testing::WriteHostFile(dir / "junk.mdb", std::string(4096, 'J'));
    CDaoDatabase junk;
    const std::string why = DaoError([&] { junk.OpenHostPath(dir / "junk.mdb", FALSE, FALSE); });
    EXPECT_NE(why.find("not a database"), std::string::npos) << why;
    EXPECT_FALSE(junk.IsOpen());
    CPeopleSet closed(&junk);
    // The inner try checks the error code, frees the exception and throws an int in its place,
    // which EXPECT_THROW can discard without a leak. If Open throws nothing, the test fails.
    EXPECT_THROW(
        try { closed.Open(); } catch (CDaoException* e) {
            EXPECT_EQ(e->m_nAfxDaoError, AFX_DAO_ERROR_OBJECT_NOT_OPEN);
            e->Delete();
            throw 1;
        },
        int);
}

TEST_F(DaoTest, ClosingTheDatabaseClosesItsRecordSets) {
    CPeopleSet set(&database);
    set.Open();
    ASSERT_TRUE(set.IsOpen());
    // The set is still open here. Closing must reach it too, since it outlives the connection its
    // rows came from, and later calls must throw.
    database.Close();
    EXPECT_FALSE(set.IsOpen());
    EXPECT_NE(DaoError([&] { set.AddNew(); }), "");
    EXPECT_THROW(
        try { set.MoveNext(); } catch (CDaoException* e) {
            e->Delete();
            throw 1;
        },
        int);
}

class CJoinSet : public CDaoRecordset {
public:
    // There is no default SQL here, so Open must be given the query; the columns are bound by the
    // aliases it defines.
    explicit CJoinSet(CDaoDatabase* db) : CDaoRecordset(db) { m_nFields = 2; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[WHO]", m_Who);
        DFX_Text(pFX, "[PET]", m_Pet);
    }
    CString m_Who, m_Pet;
};

TEST_F(DaoTest, QueriesWithJoinsAreReadOnly) {
    pl::dao::CreateTable(database, "Pets", {{"Owner", dbText}, {"Pet", dbText}});
    // ANNA and anna both join to the one person anna, as text compares without case, giving the
    // row anna/cat twice.
    database.Execute("INSERT INTO [Pets] (Owner, Pet) VALUES ('ANNA', 'cat')");
    database.Execute("INSERT INTO [Pets] (Owner, Pet) VALUES ('anna', 'cat')");
    database.Execute("INSERT INTO [Pets] (Owner, Pet) VALUES ('Dirk', 'dog')");
    CJoinSet set(&database);
    set.m_strSort = "[WHO]";
    set.Open(dbOpenDynaset, "SELECT DISTINCTROW [People].Name AS WHO, [Pets].Pet AS PET FROM "
                            "[People] INNER JOIN [Pets] "
                            "ON [People].Name = [Pets].Owner");
    // The join yields anna/cat, anna/cat and Dirk/dog; DISTINCTROW has to fold the equal pair,
    // leaving two rows.
    EXPECT_EQ(set.GetRecordCount(), 2);
    EXPECT_STREQ(set.m_Who, "anna");
    EXPECT_STREQ(set.m_Pet, "cat");
    // A joined row belongs to no single table, so there is no one place to write an edit back to.
    EXPECT_FALSE(set.CanUpdate());
}

} // namespace
