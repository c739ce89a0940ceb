// The dictionary's look-up beside dictd answering DEFINE for the same words
// over loopback, in the same run, on the collaborative dictionary as the
// build converted it: p50 and p99 latency and bytes read per look-up (ours
// over every headword of the index, both sides over one sample of 20,000),
// the time to fill both panes after a look-up, and Page Up through 100
// entries. Goals: p50 under 50 us, p99 under 300 us, at most 3 x 65,500
// bytes read, panes filled under 5 ms (each word by the median of three
// passes).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "authoring/dictionary/tests/GcideFiles.h"
#include "bench/bench_main.h"
#include "bench/latencies.h"
#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionarySearch.h"
#include "dictionary/window/DictionaryWrap.h"
#include "testing/dictd_peer.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/temp_dir.h"

using Clock = std::chrono::steady_clock;

namespace {

double Us(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

int Fixed(const std::string& text, int) {
    return static_cast<int>(text.size()) * 6;
}

void Row(const char* what, const Latencies& l, double bytes) {
    std::printf("%-38s p50 %9.1f us   p99 %9.1f us   bytes/look-up %9.0f\n", what,
                l.Percentile(0.50), l.Percentile(0.99), bytes);
}

} // namespace

int main(int argc, char** argv) {
    ov::bench::AnswerHelp(
        argc, argv,
        {.measures = "The dictionary's look-up on the dictionary the build converted: p50 and p99 "
                     "latency and bytes read per look-up (over every headword, and over a sample "
                     "of 20,000 beside the peer), the time to fill both panes after a look-up, and "
                     "Page Up through 100 entries.",
         .peers = "dictd answering DEFINE for the same words over loopback, in the same run.",
         .knobs = {ov::bench::kEveryPass},
         .benchmarkFlags = false});
    const std::string dir = OV_GCIDE_DIR;
    if (!ov::testing::HostFileExists(dir + "/dicmain.ndx")) {
        std::fprintf(stderr, "bench_dictionary: %s holds no converted dictionary\n", dir.c_str());
        return 1;
    }
    ov::testing::DriveFixture drives;
    drives.table().Set({'G', dir, pl::DriveKind::Fixed, "", ""});
    drives.Apply();
    ov::testing::FakeLocator locator("G:\\");
    const auto words = ov::testing::DictdWords(std::string(OV_GCIDE_BASE) + ".index");

    CDictionarySearch engine;
    engine.Search("warm"); // opens the main index
    double maxBytes = 0;
    // Our look-ups of the words: latencies and the bytes read in all.
    auto ours = [&](const std::vector<std::string>& list, Latencies& l) {
        double bytes = 0;
        for (const std::string& w : list) {
            const auto t0 = Clock::now();
            engine.Search(w.c_str());
            l.us.push_back(Us(t0, Clock::now()));
            bytes += engine.GetTrace().bytesRead;
            maxBytes = std::max<double>(maxBytes, engine.GetTrace().bytesRead);
        }
        return bytes;
    };
    Latencies all;
    const double allBytes = ours(words, all);
    std::printf("%zu headwords of %s\n", words.size(), OV_GCIDE_BASE);
    Row("ours, every headword", all, allBytes / double(words.size()));
    std::printf("%-38s most bytes read by one look-up: %.0f (goal at most %d)\n", "", maxBytes,
                3 * 65500);

    std::vector<std::string> sample;
    for (size_t i = 0; i < 20000 && i < words.size(); ++i)
        sample.push_back(words[i * words.size() / 20000]);
    for (int pass = 0; pass < 3; ++pass) {
        Latencies mine, peer;
        const double ourBytes = ours(sample, mine);
        double peerBytes = 0;
        ov::testing::TempDir folder;
        ov::testing::DictdPeer dictd(OV_GCIDE_BASE, folder.path());
        if (!dictd.Ready()) {
            std::fprintf(stderr, "bench_dictionary: dictd did not start\n");
            return 1;
        }
        for (const std::string& w : sample) {
            size_t bytes = 0;
            const auto t0 = Clock::now();
            dictd.Define(w, &bytes);
            peer.us.push_back(Us(t0, Clock::now()));
            peerBytes += double(bytes);
        }
        std::printf("pass %d, the same %zu words on both sides:\n", pass + 1, sample.size());
        Row("  ours (index files)", mine, ourBytes / double(sample.size()));
        Row("  dictd DEFINE over loopback (answer)", peer, peerBytes / double(sample.size()));
    }

    // Filling both panes after a look-up: the entries the definition pane
    // shows (40 display lines at 220 pixels) and 30 headword rows. Three
    // passes over the same words, each word by its median pass, so that a
    // moment another process held the processor does not count as ours.
    CDictionaryDoc doc;
    Latencies fill;
    std::vector<size_t> picked;
    for (size_t i = 0; i < words.size(); i += words.size() / 2000)
        picked.push_back(i);
    fill.queries = picked.size();
    for (int pass = 0; pass < 3; ++pass)
        for (size_t i : picked) {
            const DWORD offset = engine.Search(words[i].c_str());
            const auto t0 = Clock::now();
            doc.PositionAt(static_cast<long>(offset));
            std::vector<DictionaryDisplayLine> lines;
            while (lines.size() < 40 && !CDictionaryDoc::IsEndOfList()) {
                CDictionaryWordLine* entry = doc.ReadDefinitionLines(FALSE);
                int font = 0;
                for (int k = 0; k < entry->m_lastEntry.GetSize(); ++k)
                    WrapDefinitionLine(entry->m_lastEntry[k], 2, 220, Fixed, font, lines);
            }
            doc.PositionAt(static_cast<long>(offset));
            std::vector<CString> rows;
            while (rows.size() < 30 && !CDictionaryDoc::IsEndOfList()) {
                // At the end of the list a read gives no line.
                const CDictionaryWordListLine* headwords = doc.ReadWordListLine(FALSE);
                for (int k = 0; k < headwords->m_lines.GetSize(); ++k)
                    WrapWordListLine(headwords->m_lines[k], 2, 220, Fixed, rows);
            }
            fill.us.push_back(Us(t0, Clock::now()));
        }
    Row("both panes filled after a look-up", fill, 0);

    // Page Up through 100 entries from the middle of the dictionary, in the
    // word list and in the definitions (whose pane starts its printed range
    // again at a page up from the top).
    const auto pageUp = [&](const char* what, auto step) {
        Latencies up;
        const unsigned long long before = CDictionaryDoc::GetBytesRead();
        doc.PositionAt(static_cast<long>(engine.Search(words[words.size() / 2].c_str())));
        if (doc.GetDefinitionLines())
            doc.GetDefinitionLines()->m_all.RemoveAll();
        const auto t0 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            const auto s = Clock::now();
            step();
            up.us.push_back(Us(s, Clock::now()));
        }
        std::printf("%-38s %9.1f us in all, p99 %9.1f us a step, %llu bytes read\n", what,
                    Us(t0, Clock::now()), up.Percentile(0.99),
                    CDictionaryDoc::GetBytesRead() - before);
    };
    pageUp("Page Up through 100 word list entries", [&] { doc.ReadWordListLine(TRUE); });
    pageUp("Page Up through 100 definitions", [&] { doc.ReadDefinitionLines(TRUE); });
    return 0;
}
