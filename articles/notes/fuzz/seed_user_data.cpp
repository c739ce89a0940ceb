// Writes fuzz seeds for the user-data reader: small stores of both kinds.
#include <cstdio>
#include <string>
#include <vector>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "platform/afx/mem_file.h"
#include "testing/fuzz_seeds.h"

namespace {
// Puts the kind byte in front of the archive, where the fuzz target looks for it: an even value
// selects highlights, an odd one notes. Detach hands over the memory file's buffer, so it is freed
// here once copied.
std::vector<uint8_t> Bytes(BYTE kind, const CObArray& arr) {
    CMemFile out;
    WriteUserDataArchive(out, arr);
    const UINT n = out.GetLength();
    BYTE* p = out.Detach();
    std::vector<uint8_t> bytes{kind};
    bytes.insert(bytes.end(), p, p + n);
    std::free(p);
    return bytes;
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: seed_user_data SEED_FOLDER\n");
        return 2;
    }
    // The empty path keeps both stores in memory, so no user file is read or written.
    CHiliteRecordSet marks("");
    for (DWORD rin = 1; rin <= 3; ++rin) {
        marks.GetHilites(rin);
        for (WORD k = 0; k < rin; ++k)
            marks.AddHilite(rin, k, static_cast<WORD>(k * 10), 4, 1999);
    }
    ov::testing::WriteSeed(argv[1], "hilite", Bytes(0, marks));
    CStickyRecordSet notes("");
    // The texts are 100, 200 and 300 characters long; the last exceeds what a single length byte
    // can count.
    for (DWORD rin = 1; rin <= 3; ++rin) {
        auto* n = new CStickyNote;
        n->m_strTitle = "Topic";
        n->m_strText = std::string(rin * 100, 'x').c_str();
        n->m_dwRin = rin;
        n->m_wPosition = {1, 2, static_cast<WORD>(rin), 300};
        notes.Add(n);
    }
    ov::testing::WriteSeed(argv[1], "sticky", Bytes(1, notes));
    return 0;
}
