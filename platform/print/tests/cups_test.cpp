// Printing to a real CUPS queue: the test starts a scheduler of its own in a
// temporary folder (its own configuration, listening on a socket there) with
// the generic PDF printer of the package manager writing into a file, sends
// a job through the layer and reads the PDF's text back.
#include "platform/print/tests/print_fixture.h"

#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace printtest;
using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;
using ov::testing::WriteHostFile;

namespace {

// A scheduler for one test, stopped and removed with it.
class Scheduler {
public:
    explicit Scheduler(const std::string& root) : root_(root) {}
    ~Scheduler() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

    // Writes the configuration and starts cupsd; false with the reason.
    bool Start(std::string& why) {
        if (::access(OV_CUPSD, X_OK) != 0) {
            why = "there is no cupsd at " OV_CUPSD;
            return false;
        }
        const std::string ppd = OV_PDF_PPD;
        if (!HostFileExists(ppd)) {
            why = "there is no generic PDF printer description at " + ppd;
            return false;
        }
        MakeDirs();
        // The scheduler refuses to run its helpers as root: as root they run as lp,
        // who must reach the spool files, so the folders are opened to others.
        bool root = ::geteuid() == 0;
        std::string user = root ? "lp" : UserName(), group = root ? "lp" : GroupName();
        WriteHostFile(root_ + "/conf/cupsd.conf",
                      "Listen " + Socket() + "\nLogLevel debug\nErrorLog " + root_ +
                          "/logs/error_log\nAccessLog " + root_ + "/logs/access_log\n" +
                          "PageLog " + root_ + "/logs/page_log\nBrowsing No\nWebInterface No\n" +
                          "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n" +
                          "</Location>\n<Policy default>\n<Limit All>\nOrder deny,allow\n" +
                          "</Limit>\n</Policy>\n");
        WriteHostFile(root_ + "/conf/cups-files.conf",
                      "FileDevice Yes\nServerRoot " + root_ + "/conf\nRequestRoot " + root_ +
                          "/spool\nTempDir " + root_ + "/spool/tmp\nCacheDir " + root_ +
                          "/cache\nStateDir " + root_ + "/state\nServerBin /usr/lib/cups\n" +
                          "DataDir /usr/share/cups\nPrintcap " + root_ + "/state/printcap\n" +
                          "ErrorLog " + root_ + "/logs/error_log\nUser " + user + "\nGroup " +
                          group + "\nSystemGroup " + (root ? std::string("root") : group) + "\n");
        WriteHostFile(root_ + "/conf/printers.conf",
                      "<DefaultPrinter TestPDF>\nInfo Test PDF printer\nLocation the test's "
                      "folder\nDeviceURI file://" +
                          Output() + "\nState Idle\nAccepting Yes\nShared No\n</DefaultPrinter>\n");
        WriteHostFile(root_ + "/conf/ppd/TestPDF.ppd", ReadHostFile(ppd));
        if (root)
            for (const char* d : {"", "/conf", "/spool", "/out"})
                ::chmod((root_ + d).c_str(), 0755);
        pid_ = ov::testing::StartProgram(
            OV_CUPSD,
            {"-f", "-c", root_ + "/conf/cupsd.conf", "-s", root_ + "/conf/cups-files.conf"},
            root_ + "/logs/stdout", root_ + "/logs/stderr");
        if (pid_ <= 0) {
            why = "cupsd could not be started";
            return false;
        }
        ::setenv("CUPS_SERVER", Socket().c_str(), 1);
        cupsSetServer(nullptr); // read CUPS_SERVER again
        // Up when it lists the queue; a scheduler that ended says why in its logs.
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                why = "cupsd stopped at once: " + ReadHostFile(root_ + "/logs/stderr") +
                      Tail(root_ + "/logs/error_log");
                return false;
            }
            cups_dest_t* dests = nullptr;
            int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
            bool up = cupsGetDest("TestPDF", nullptr, n, dests) != nullptr;
            cupsFreeDests(n, dests);
            if (up)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        why = "cupsd did not answer within 10 s: " + Tail(root_ + "/logs/error_log");
        return false;
    }

    // Waits for the queue to finish every job; false after 30 s.
    bool WaitIdle() {
        for (int i = 0; i < 600; ++i) {
            cups_job_t* jobs = nullptr;
            int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "TestPDF", 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(n, jobs);
            if (n == 0 && HostFileExists(Output()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string Socket() const { return root_ + "/cups.sock"; }
    std::string Output() const { return root_ + "/out/job.pdf"; }
    std::string Log() const { return Tail(root_ + "/logs/error_log"); }

private:
    void MakeDirs() {
        for (const char* d :
             {"/conf", "/conf/ppd", "/spool", "/spool/tmp", "/cache", "/state", "/logs", "/out"})
            ::mkdir((root_ + d).c_str(), 0755);
    }
    static std::string Tail(const std::string& path) {
        std::string all = HostFileExists(path) ? ReadHostFile(path) : "";
        return all.size() > 3000 ? all.substr(all.size() - 3000) : all;
    }
    static std::string UserName() {
        passwd* p = ::getpwuid(::geteuid());
        return p ? p->pw_name : std::to_string(::geteuid());
    }
    static std::string GroupName() {
        group* g = ::getgrgid(::getegid());
        return g ? g->gr_name : std::to_string(::getegid());
    }
    std::string root_;
    pid_t pid_ = -1;
};

TEST_F(PrintTest, AJobThroughARealCupsQueueReadsBackAsText) {
    Scheduler cups(temp.path());
    std::string why;
    if (!cups.Start(why))
        GTEST_SKIP() << "no CUPS scheduler can run here: " << why;

    // The queue is among the printers the dialogs offer, with its location.
    recorder.reset();
    auto printers = pl::print::Printers();
    auto it = std::find_if(printers.begin(), printers.end(),
                           [](const pl::print::PrinterInfo& p) { return p.name == "TestPDF"; });
    ASSERT_NE(it, printers.end());
    EXPECT_EQ(it->where, "the test's folder");
    EXPECT_TRUE(it->isDefault);
    EXPECT_EQ(printers.back().name, pl::print::kFilePrinterName);

    HDC dc = MakeDC(nullptr, "TestPDF");
    ASSERT_NE(dc, nullptr);
    std::vector<std::string> lines = {"Printed from Orvalen", "ATLAS OF THE WORLD",
                                      "Rivers, lakes and seas of Europe"};
    ASSERT_GT(
        PrintLines(dc, "Orvalen Multimedia Encyclopedia Word Search", lines, "Times New Roman", 12),
        0);
    DeleteDC(dc);
    ASSERT_TRUE(cups.WaitIdle()) << cups.Log();
    EXPECT_EQ(Lines(PdfText(cups.Output(), temp.path())), lines) << cups.Log();
}

} // namespace
