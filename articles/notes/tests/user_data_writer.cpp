// For the kill test: saves a growing set of notes and highlights round after
// round into FOLDER (the host folder of drive C:), printing each round done.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyRecordSet.h"
#include "platform/fs/drive_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: user_data_writer FOLDER ROUNDS\n");
        return 2;
    }
    pl::DriveTable drives;
    drives.Set(pl::DriveEntry{'C', argv[1], pl::DriveKind::Fixed, "", ""});
    drives.programFolder = "C:\\";
    drives.tempFolder = "C:\\";
    pl::SetDrives(drives);
    const int rounds = std::atoi(argv[2]);
    CHiliteRecordSet marks("C:\\hilite.dat");
    CStickyRecordSet notes("C:\\sticky.nte");
    for (int r = 1; r <= rounds; ++r) {
        auto* n = new CStickyNote;
        n->m_strTitle.Format("n%d", r);
        n->m_strText =
            std::string(static_cast<size_t>(r) * 40, static_cast<char>('a' + r % 26)).c_str();
        n->m_dwRin = static_cast<DWORD>(r);
        notes.Add(n);
        const DWORD rin = static_cast<DWORD>(r);
        marks.GetHilites(rin);
        for (int k = 0; k < r; ++k)
            marks.AddHilite(rin, static_cast<WORD>(k), static_cast<WORD>(r), 3, rin);
        if (!notes.Save() || !marks.Save())
            return 1;
        std::printf("%d\n", r);
        std::fflush(stdout);
    }
    return 0;
}
