// One of the dictionary's files is fuzzed (which one the build says), the
// other two are the sample's; look-ups, entries, headword lines and seeks
// must end in an answer or a user exception.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionarySearch.h"
#include "dictionary/engine/fuzz/DictionarySample.h"
#include "platform/afx/afx_exception.h"
#include "testing/fuzz_drive.h"

namespace {

// Gives the same folder for each request, so a look-up cannot fail for want of one.
struct Locator : IDataFileLocator {
    BOOL LocateDataFile(std::string& folder, int, int, BOOL) override {
        folder = "C:\\";
        return TRUE;
    }
};
// Answers each message at once, so error paths run on without a window waiting for a click.
struct Quiet : IMessageBoxService {
    int ShowMessageBox(LPCTSTR, LPCTSTR, UINT) override { return IDOK; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Locator locator;
    static Quiet quiet;
    // Built once per process, since writing 212 entries for each input would slow the runs.
    static const auto sample = SampleDictionary();
    SetDataFileLocator(&locator);
    SetMessageBoxService(&quiet);
    const std::string_view fuzzed(reinterpret_cast<const char*>(data), size);
    // Copies, so that replacing one of them leaves the sample whole for the next input.
    std::string master = sample.masterIndex, main = sample.mainIndex, defs = sample.definitions;
#if defined(OV_FUZZ_FILE_MASTER)
    master = fuzzed;
#elif defined(OV_FUZZ_FILE_MAIN)
    main = fuzzed;
#else
    defs = fuzzed;
#endif
    PutFuzzFile("dicmstr.ndx", master);
    PutFuzzFile("dicmain.ndx", main);
    PutFuzzFile("DICTDEFS.ROM", defs);
    try {
        CDictionarySearch engine;
        // The list mixes plain words, words with endings to strip, a word past the sample's last
        // one and an empty key.
        for (const char* w : {"a", "babies", "cats", "walking", "zzzzz", "", "word150"})
            (void)engine.Search(w);
        engine.Close();
    } catch (CException* e) {
        // MFC exceptions are thrown by pointer, so the catcher must free them or inputs that fail
        // would leak.
        e->Delete();
    }
    // A block of its own, so the definitions file is exercised even when a look-up above raised.
    try {
        CDictionaryDoc doc;
        doc.PositionAt(0);
        // The count bounds the work when the input does not lead to an end of the list.
        for (int i = 0; i < 50 && !CDictionaryDoc::IsEndOfList(); ++i)
            doc.ReadDefinitionLines(FALSE);
        for (int i = 0; i < 5; ++i)
            doc.ReadDefinitionLines(TRUE);
        doc.PositionAt(static_cast<long>(defs.size() / 2));
        // Two reads down, then one up, from an offset that may fall inside an entry.
        for (int i = 0; i < 20 && !CDictionaryDoc::IsEndOfList(); ++i)
            doc.ReadWordListLine(i % 3 == 2);
        doc.SeekProportional(20, 20);
        doc.SeekProportional(7, 20);
        doc.Close();
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
