// The subject index over real names: the countries and territories of the
// iso-codes package, whose names are filed in inverted form ("Korea,
// Republic of"), with apostrophes, full stops and accented letters. Turned
// into headings at test time (UTF-8 to Windows-1252, as the program's text is).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/base/cp1252.h"
#include "search/subject/SubjectQuery.h"
#include "search/subject/tests/subject_fixture.h"

namespace {

const char kNames[] = "/usr/share/iso-codes/json/iso_3166-1.json";

// The "name" values of the file.
std::vector<std::string> CountryNames() {
    // If the file cannot be opened the text stays empty and no names come back, which SetUp turns
    // into a skip.
    std::ifstream in(kNames);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    std::vector<std::string> names;
    // The pattern includes the quote before the word, so fields whose names merely end in "name"
    // are not picked up. It is nine characters long, which puts the position on the first
    // character of the value.
    for (size_t at = 0; (at = s.find("\"name\": \"", at)) != std::string::npos;) {
        at += 9;
        const size_t end = s.find('"', at);
        names.push_back(pl::Utf8ToCp1252(s.substr(at, end - at)));
        at = end;
    }
    return names;
}

class RealNames : public SubjectFixture {
protected:
    // The base SetUp has to run first, as it fills the folders and the link table. The index holds
    // the address of that table from construction, but is opened only once the files are written.
    void SetUp() override {
        SubjectFixture::SetUp();
        names = CountryNames();
        if (names.size() < 200)
            GTEST_SKIP() << kNames << " (iso-codes) is not installed";
        std::vector<ov::authoring::SubjectHeadingSource> headings;
        // The name's length gives each heading 1 to 5 entries, so the scores differ: "Korea,
        // Republic of" has 18 characters and gets 4.
        for (const std::string& n : names)
            headings.push_back(Heading(n, 1 + static_cast<int>(n.size() % 5)));
        Write(headings);
        ASSERT_TRUE(index.Open());
    }
    // For names that must rank at the top; Finds asks only that the heading is somewhere among the
    // hits.
    bool FindsFirst(const std::string& query, const std::string& heading) {
        const auto found = Found(index, query.c_str());
        return !found.empty() && found[0] == heading;
    }
    bool Finds(const std::string& query, const std::string& heading) {
        const auto found = Found(index, query.c_str());
        return std::find(found.begin(), found.end(), heading) != found.end();
    }
    std::vector<std::string> names;
    CSubjectIndex index{&table};
};

TEST_F(RealNames, EveryNameFindsItsHeading) {
    for (const std::string& n : names)
        EXPECT_TRUE(Finds(n, n)) << n;
}

// None of these queries has a comma, so each is split after its OF: REPUBLIC OF KOREA becomes
// KOREA, REPUBLIC OF.
TEST_F(RealNames, TheNaturalOrderFindsTheInvertedName) {
    EXPECT_TRUE(FindsFirst("Republic of Korea", "Korea, Republic of"));
    EXPECT_TRUE(FindsFirst("republic of moldova", "Moldova, Republic of"));
    EXPECT_TRUE(FindsFirst("State of Palestine", "Palestine, State of"));
    EXPECT_TRUE(Finds("Islamic Republic of Iran", "Iran, Islamic Republic of"));
}

// The name before the comma is enough to match, so a short query has to bring up every heading
// filed under it.
TEST_F(RealNames, AFirstWordFindsEveryNameThatBeginsWithIt) {
    const auto found = Found(index, "Korea");
    EXPECT_NE(std::find(found.begin(), found.end(), "Korea, Republic of"), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), "Korea, Democratic People's Republic of"),
              found.end());
    EXPECT_TRUE(Finds("Virgin Islands", "Virgin Islands, British"));
    EXPECT_TRUE(Finds("Virgin Islands", "Virgin Islands, U.S."));
    EXPECT_TRUE(FindsFirst("United States", "United States"));
    EXPECT_TRUE(Finds("United States", "United States Minor Outlying Islands"));
}

// The bytes F4 and D4 are the small and capital o with circumflex in Windows-1252, and both must
// fold to one letter. "Peoples" keeps its S where "People's" loses it in normalising, yet the
// heading must still come first.
TEST_F(RealNames, PunctuationAndAccentsAsTheReaderTypesThem) {
    EXPECT_TRUE(FindsFirst("c\xf4te d'ivoire", "C\xf4te d'Ivoire"));
    EXPECT_TRUE(FindsFirst("C\xd4TE D'IVOIRE", "C\xf4te d'Ivoire"));
    EXPECT_TRUE(FindsFirst("Lao Peoples Democratic Republic", "Lao People's Democratic Republic"));
    EXPECT_TRUE(FindsFirst("saint helena", "Saint Helena, Ascension and Tristan da Cunha"));
    EXPECT_TRUE(FindsFirst("The Bahamas", "Bahamas"));
}

} // namespace
