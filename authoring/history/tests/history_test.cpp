// Calendar lines to eras: a small text, and the calendars the package installs.
#include "authoring/history/HistoryEvents.h"
#include "browse/erascope/EraData.h"
#include "platform/base/cp1252.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace ov::authoring;

namespace {

// Six dated lines go in and five events come out: the comment block and the #include line give
// none, and the Quadrantid line, which has no year, is dropped. Index 2 is therefore the Wien
// line, not the meteor shower.
TEST(HistoryCalendar, DatedLinesAndContinuations) {
    const std::string text = "/*\n * History\n */\n#include <x>\n"
                             "01/01\tCastro expels Cuban President Batista, 1959\n"
                             "01/02\tCanada and the United States agree on a plan to preserve\n"
                             "\tNiagara Falls, 1929\n"
                             "01/04\tQuadrantid meteor shower (look north)\n"
                             "01/13\tWilhelm Wien born, 1864, Nobel prize for blackbody laws\n"
                             "04/21\tRome is founded by Romulus and Remus, 753 BC\n"
                             "03/15\tCaesar [and | others], 44BC\n";
    const auto events = ParseCalendarText(text, "history");
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].text, "Castro expels Cuban President Batista");
    EXPECT_EQ(events[0].year, 1959);
    // The line that starts with a tab belongs to the date above it and is joined on with a single
    // space before the year is taken off.
    EXPECT_EQ(events[1].text,
              "Canada and the United States agree on a plan to preserve Niagara Falls");
    // A year in the middle of the text goes out together with its comma, and the rest closes up
    // around it.
    EXPECT_EQ(events[2].text, "Wilhelm Wien born, Nobel prize for blackbody laws");
    EXPECT_TRUE(events[3].bc);
    EXPECT_EQ(events[3].year, 753);
    // The era stands around the year as a pair of letters: B and C for 753 BC here, A and D for
    // 1959 below.
    EXPECT_EQ(DateWord(events[3]), "B753C");
    EXPECT_EQ(events[4].text, "Caesar (and / others)"); // the era file's own syntax stays out
    EXPECT_EQ(DateWord(events[0]), "A1959D");
    EXPECT_NE(StubArticleText(events[0]).find("January 1, 1959"), std::string::npos);
    EXPECT_EQ(events[0].category, 2);
    EXPECT_EQ(ParseCalendarText("03/04\tA chemist born, 1800\n", "birthday")[0].category, 6);
    EXPECT_EQ(ParseCalendarText("03/04\tA song, 1960\n", "music")[0].category, 3);
}

// The era file the package's calendars give reads back as written.
TEST(HistoryCalendar, RealCalendarsMakeAnEraFile) {
    const std::string dir = "/usr/share/calendar/";
    if (!std::filesystem::exists(dir + "calendar.history"))
        GTEST_SKIP() << "the calendar package is not installed";
    std::vector<HistoryEvent> events;
    for (const char* name : {"calendar.history", "calendar.music", "calendar.birthday"}) {
        std::ifstream in(dir + name, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        auto some = ParseCalendarText(text, name);
        events.insert(events.end(), some.begin(), some.end());
    }
    EXPECT_GT(events.size(), 1000u);
    auto eras = GroupIntoEras(events, 124);
    ASSERT_GE(eras.size(), 6u);
    // The numbers run on across the eras without a gap, so the check below can follow them with
    // one counter.
    long rin = 300001;
    for (auto& era : eras)
        for (auto& e : era.events)
            e.rin = rin++;
    const std::string file = FormatEraFile(eras);
    EXPECT_LT(file.size(), 65536u);
    CEraData data;
    data.ParseEraFile(file.data(), static_cast<UINT>(file.size()));
    ASSERT_EQ(data.GetEraCount(), eras.size());
    long expected = 300001;
    for (size_t n = 0; n < eras.size(); ++n) {
        // Eras are asked for from 1, while the vector counts from 0.
        const EraInfo* era = data.GetEra(static_cast<int>(n + 1));
        EXPECT_EQ(std::string(era->title), eras[n].title);
        // Both ends belong to the era, hence the + 1: items 4 to 6 are three events. A mismatch
        // stops the test here, because the lookup below indexes by this count.
        ASSERT_EQ(static_cast<size_t>(era->last - era->first + 1), eras[n].events.size());
        for (int i = era->first; i <= era->last; ++i) {
            EXPECT_EQ(data.GetItem(i)->rin, expected);
            // If the first era held 100 events, the second would start at 300101, and 300103 would
            // be its index 2.
            const HistoryEvent& e =
                eras[n].events[static_cast<size_t>(expected - eras[n].events[0].rin)];
            // Event titles are UTF-8 while the era file holds code page 1252, so the expected
            // title is converted before the comparison.
            EXPECT_EQ(std::string(data.GetItem(i)->title), pl::Utf8ToCp1252(EventTitle(e)));
            ++expected;
        }
    }
}

} // namespace
