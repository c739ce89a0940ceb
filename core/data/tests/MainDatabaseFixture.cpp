#include "MainDatabaseFixture.h"

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace ov::testing {

const authoring::DbCorpus& MainDatabaseTest::Corpus() {
    static const authoring::DbCorpus corpus = [] {
        authoring::DbCorpus c = authoring::GenerateCorpus(kFlagRows);
        auto& flags = c["Flag File"].rows;
        flags.push_back({"ws900001", "WS", "http://example.org/h", "1", "O'Connell harbour", "GEO",
                         "Tides", "", "0"});
        flags.push_back(
            {"sy900002", "ET", "", "1", "The Silk Road (trade)", "HIS", "", "", "1200"});
        flags.push_back(
            {"sy900003", "ET", "", "1", "The Silk Road (cities)", "HIS", "", "", "1250"});
        flags.push_back(
            {"sy900004", "ET", "", "1", "Rome's roads (engineering)", "HIS", "", "", "-100"});
        auto& keywords = c["Flag File Keyword"].rows;
        keywords.push_back({"ws900001", "O'Connell"});
        keywords.push_back({"ws900001", "kw1"});
        c["Flag File MTL"].rows.push_back({"O'7", "ws900001"});
        c["Eldertide List"] = {{"Item"}, {{"Old entry"}}, {}};
        return c;
    }();
    return corpus;
}

const std::string& MainDatabaseTest::TemplatePath() {
    static const std::string path = [] {
        // Kept in the test's build folder so the test programs of one run share it.
        // Named after the test program's build, so a rebuilt writer never meets an old file;
        // the one writing a new template removes those of earlier builds.
        namespace fs = std::filesystem;
        const fs::path folder = OV_DB_TEMPLATE_DIR;
        const auto built = fs::last_write_time("/proc/self/exe").time_since_epoch().count();
        const std::string name = "main_db_template_" + std::to_string(built) + ".mdb";
        const std::string target = (folder / name).string();
        // One test program writes it while the others of the run wait.
        const int lock = ::open((folder / "main_db_template.lock").c_str(), O_CREAT | O_RDWR, 0644);
        if (lock >= 0)
            ::flock(lock, LOCK_EX);
        if (!fs::exists(target)) {
            std::error_code ec;
            for (const fs::directory_entry& old : fs::directory_iterator(folder, ec))
                if (old.path().filename().string().starts_with("main_db_template_"))
                    fs::remove(old.path(), ec);
            const std::string temp = target + "." + std::to_string(::getpid());
            authoring::WriteMainDatabase(temp, Corpus());
            fs::rename(temp, target);
        }
        if (lock >= 0)
            ::close(lock);
        return target;
    }();
    return path;
}

void MainDatabaseTest::SetUp() {
    std::filesystem::copy_file(TemplatePath(), DatabaseHostPath());
    services.programFolder = "C:\\OV01K7MS\\";
    services.database = &database;
}

void MainDatabaseTest::TearDown() {
    database.Close();
}

void MainDatabaseTest::OpenDatabase() {
    ASSERT_TRUE(database.Open());
}

} // namespace ov::testing
