/*
 * Runs RewriteJetSql over tables of Jet SQL snippets and compares both halves of each result: the
 * SQL text and the ordered list of bind slots. In the expected output names come out in double
 * quotes, string literals and parameters become ? slots, and numbers stay inline. A second table
 * holds input that must end in JetSqlError instead of a partly rewritten statement. The remaining
 * checks cover the helpers that quote a text for Jet and take a lone table name out of a source
 * string, with an empty string as the answer for anything else.
 */
#include "platform/dao/src/jet_sql.h"

#include <gtest/gtest.h>

namespace pl::dao {
namespace {

// One accepted input with its full expected result. The order of binds matters, because the n-th
// entry belongs to the n-th ? in sql.
struct Case {
    const char* name;
    const char* jet;
    JetSqlKind kind;
    const char* sql;
    std::vector<std::string> binds; // "=name" for a parameter, else the literal
};

// Flattens the slots to strings so that one EXPECT_EQ checks their count, order, kind and value
// together. A parameter slot named Top becomes "=Top", a literal slot ET stays "ET".
std::vector<std::string> Binds(const RewrittenSql& r) {
    std::vector<std::string> out;
    for (const BindSlot& b : r.binds)
        out.push_back(b.isParam ? "=" + b.name : b.text);
    return out;
}

// The spelling here is the one the slots report: the input [bottom] and [TOP] must come back as
// "=Bottom" and "=Top".
const std::vector<std::string> kParams = {"Bottom", "Top", "CategoryParam", "ContentParam"};

// The LIKE row shows the pattern translation: in 'A*b?c%' the Jet wildcards * and ? turn into %
// and _, while the plain % gets a backslash so that it still matches itself, giving A%b_c\%.
TEST(JetSql, RewritesTheShapesTheProgramUses) {
    const Case cases[] = {
        {"plain filter", "Type = 'ET'", JetSqlKind::Expression, "\"Type\" = ?", {"ET"}},
        {"bracketed names and parameters",
         "[Content] = [ContentParam]",
         JetSqlKind::Expression,
         "\"Content\" = ?",
         {"=ContentParam"}},
        {"parameters compare without case",
         "[Random] Between [bottom] And [TOP]",
         JetSqlKind::Expression,
         "\"Random\" BETWEEN ? AND ?",
         {"=Bottom", "=Top"}},
        {"in list",
         "[Content] In ('Animt','Map') And [RandomMedia] Between [Bottom] And [Top]",
         JetSqlKind::Expression,
         "\"Content\" IN (?, ?) AND \"RandomMedia\" BETWEEN ? AND ?",
         {"Animt", "Map", "=Bottom", "=Top"}},
        {"doubled quotes",
         "RIT = 'O''Hara' Or RIT = \"say \"\"hi\"\"\"",
         JetSqlKind::Expression,
         "\"RIT\" = ? OR \"RIT\" = ?",
         {"O'Hara", "say \"hi\""}},
        {"distinctrow join",
         "SELECT DISTINCTROW [Flag File MTL].RIT AS RIT, [Flag File].Type AS TYPE FROM [Flag File] "
         "INNER JOIN [Flag File MTL] ON [Flag File].RIT = [Flag File MTL].RIT WHERE "
         "(([Flag File MTL].[MTL Number])='12')",
         JetSqlKind::Statement,
         "SELECT DISTINCT \"Flag File MTL\".\"RIT\" AS \"RIT\", \"Flag File\".\"Type\" AS \"TYPE\" "
         "FROM \"Flag File\" INNER JOIN \"Flag File MTL\" ON \"Flag File\".\"RIT\" = "
         "\"Flag File MTL\".\"RIT\" WHERE ((\"Flag File MTL\".\"MTL Number\") = ?)",
         {"12"}},
        {"delete with semicolon",
         "DELETE FROM [Eldertide List];",
         JetSqlKind::Statement,
         "DELETE FROM \"Eldertide List\"",
         {}},
        {"jet delete star",
         "DELETE * FROM [Table Data]",
         JetSqlKind::Statement,
         "DELETE FROM \"Table Data\"",
         {}},
        {"insert",
         "INSERT INTO [Eldertide List] (Item) VALUES ('Rome')",
         JetSqlKind::Statement,
         "INSERT INTO \"Eldertide List\" (\"Item\") VALUES (?)",
         {"Rome"}},
        {"like wildcards",
         "Title Like 'A*b?c%'",
         JetSqlKind::Expression,
         "\"Title\" LIKE ? ESCAPE '\\'",
         {"A%b_c\\%"}},
        {"numbers and negatives",
         "[Year] >= -12.5 And [Year] <> 3",
         JetSqlKind::Expression,
         "\"Year\" >= - 12.5 AND \"Year\" <> 3",
         {}},
        {"sort", "[Title] ASC, RIT DESC", JetSqlKind::OrderList, "\"Title\" ASC, \"RIT\" DESC", {}},
        {"a parameter's name on a table is a column",
         "[t].[Top] = 1",
         JetSqlKind::Expression,
         "\"t\".\"Top\" = 1",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RewrittenSql r = RewriteJetSql(c.jet, c.kind, kParams);
        EXPECT_EQ(r.sql, c.sql);
        EXPECT_EQ(Binds(r), c.binds);
    }
}

// The kind passed in decides as much as the text does: a comparison such as Title = 'x' has the
// shape of a valid expression, yet it must be refused as an order list.
TEST(JetSql, RefusesWhatItDoesNotKnow) {
    const std::pair<const char*, JetSqlKind> cases[] = {
        {"Type = 'ET'; DROP TABLE x", JetSqlKind::Statement},
        {"Type = 'ET'; DELETE FROM x", JetSqlKind::Expression},
        {"RIT = (SELECT RIT FROM x)", JetSqlKind::Expression},
        {"Left(Title, 2) = 'ab'", JetSqlKind::Expression},
        {"SELECT TOP 5 * FROM x", JetSqlKind::Statement},
        {"SELECT a FROM x UNION SELECT b FROM y", JetSqlKind::Statement},
        {"Title & 'x' = 'y'", JetSqlKind::Expression},
        {"[Year] = #1/1/2000#", JetSqlKind::Expression},
        {"Title = 'unterminated", JetSqlKind::Expression},
        {"[Title = 'x'", JetSqlKind::Expression},
        {"PRAGMA writable_schema = 1", JetSqlKind::Statement},
        {"Title", JetSqlKind::Statement},
        {"Title = 'x'", JetSqlKind::OrderList},
        {"   ", JetSqlKind::Expression},
        {"Title Like 'a#'", JetSqlKind::Expression},
    };
    for (const auto& [jet, kind] : cases) {
        SCOPED_TRACE(jet);
        EXPECT_THROW(RewriteJetSql(jet, kind, kParams), JetSqlError);
    }
    // A NUL inside a name would end SQLite's text there and cut the statement short.
    const std::string nul[] = {std::string("[Title\0\"; DROP TABLE x] = 'a'", 29),
                               std::string("[Type] = 'ET' AND [Ti\0tle] = 'b'", 32)};
    // These strings are built with explicit lengths, 29 and 32, because a plain literal would end
    // at the embedded NUL and the test would see just the harmless front part.
    for (const std::string& jet : nul) {
        // The trace label stops before the NUL so that it prints as ordinary text.
        SCOPED_TRACE(jet.substr(0, jet.find('\0')));
        EXPECT_THROW(RewriteJetSql(jet, JetSqlKind::Expression, kParams), JetSqlError);
    }
    EXPECT_EQ(BareTableName(std::string("[Flag\0File]", 11)), "");
}

TEST(JetSql, QuotesAndTableNames) {
    // Each inner quote is doubled and one pair is put around the whole, so two apostrophes in the
    // input make six quotes in the output.
    EXPECT_EQ(QuoteJetText("O'Hara's"), "'O''Hara''s'");
    EXPECT_EQ(BareTableName("[Flag File]"), "Flag File");
    EXPECT_EQ(BareTableName(" Flag File "), "Flag File");
    EXPECT_EQ(BareTableName("SELECT a FROM b"), "");
    // The text starts and ends with a bracket here, so looking at the outer characters alone would
    // wrongly take it for one bracketed name.
    EXPECT_EQ(BareTableName("[a] INNER JOIN [b] ON [a].x = [b].x"), "");
}

} // namespace
} // namespace pl::dao
