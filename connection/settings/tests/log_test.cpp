// The connection log: off unless the settings ask, the line form, bounded
// messages, and earlier files kept when it starts afresh. The log is one per
// process and stays on once started, so its life is one test.
#include "connection/settings/tests/settings_fixture.h"

#include <regex>
#include <sstream>
#include <vector>

using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;
using ov::testing::SettingsTest;

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The message of a line behind its time prefix, or "<bad prefix>".
std::string Message(const std::string& line) {
    static const std::regex prefix(R"(^\d{4} \d\d \d\d - \d\d:\d\d:\d\d --- )");
    std::smatch m;
    if (!std::regex_search(line, m, prefix))
        return "<bad prefix>";
    return m.suffix();
}

TEST_F(SettingsTest, ConnectionLogLifecycle) {
    const std::string log = LogFolder() + "/netvora.log";
    // Off while the logging type is missing, empty or 0.
    for (const char* type : {static_cast<const char*>(nullptr), "", "0"}) {
        if (type) {
            ASSERT_EQ(dlrSetLoggingType(type), 0);
        }
        logInitializeLogging();
        logNetvora("nothing %d", 1);
        EXPECT_FALSE(HostFileExists(log));
    }
    EXPECT_FALSE(HostFileExists(fx.programFolder() + "/netvora.log"));

    ASSERT_EQ(dlrSetLoggingType("1"), 0);
    logInitializeLogging();
    logNetvora("Initiating request: '%s' to '%s'.", "http://a.example/x", "C:\\x");
    logNetvora("ends in a line feed\n");
    const std::string longText(600, 'z');
    logNetvora("%s", longText.c_str());
    {
        const auto lines = Lines(ReadHostFile(log));
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(Message(lines[0]), "Open log file.");
        EXPECT_EQ(Message(lines[1]), "Operating Environment: WIN32");
        EXPECT_EQ(Message(lines[2]), "Initiating request: 'http://a.example/x' to 'C:\\x'.");
        EXPECT_EQ(Message(lines[3]), "ends in a line feed");
        EXPECT_EQ(lines[4], "");
        EXPECT_EQ(Message(lines[5]), std::string(511, 'z')); // cut, never past the buffer
    }

    // Reopened: a fresh file with its heading, the last one kept beside it.
    logTerminateLogging();
    logNetvora("after the end");
    {
        const auto lines = Lines(ReadHostFile(log));
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(Message(lines[0]), "Open log file.");
        EXPECT_EQ(Message(lines[2]), "after the end");
        EXPECT_EQ(Lines(ReadHostFile(log + ".1")).size(), 6u);
    }

    // Starting again while open closes the file; the next line begins a new one.
    logInitializeLogging();
    logNetvora("second start");
    EXPECT_EQ(Lines(ReadHostFile(log)).size(), 3u);
    EXPECT_NE(ReadHostFile(log + ".1").find("after the end"), std::string::npos);

    // Logging stays on once started, whatever the setting says later.
    ASSERT_EQ(dlrSetLoggingType("0"), 0);
    logInitializeLogging();
    logNetvora("still on");
    EXPECT_NE(ReadHostFile(log).find("still on"), std::string::npos);
    logTerminateLogging();
}

} // namespace
