#pragma once
// The three record layouts as the feature lists read them, and data files for
// the cases: written by the authoring writer into a drive of their own.
#include "authoring/listdata/ListDataWriter.h"
#include "testing/drive_fixture.h"
#include "ui/lists/OVVirtualData.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace ovlists {

// Places (map_loc.dat): code|value|code2|n1|n2|n3|title; short entries.
// Distances (distcalc.dat): the same six, text1|text2|title; long entries.
// Browse (Wlshow.dat): code|value|code2|title; short entries.
class CLayoutListData : public COVVirtualData {
public:
    explicit CLayoutListData(ov::authoring::ListLayout layout)
        : COVVirtualData(layout == ov::authoring::ListLayout::Distances), m_layout(layout) {}
    long ReadRecord(long* pValue, CString* pTitle, CString* pText1, CString* pText2) override {
        return ReadRecordLine(pValue, pTitle, pText1, pText2);
    }
    long SeekToRecord(long nPos) override { return SeekToRecordLine(nPos); }
    BOOL ParseRecord(char* pszLine) override {
        using ov::authoring::ListLayout;
        const int n = m_layout == ListLayout::Places      ? 7
                      : m_layout == ListLayout::Distances ? 9
                                                          : 4;
        char* f[9];
        if (!SplitFields(pszLine, n, f))
            return FALSE;
        m_current = VirtualDataRecord();
        m_current.strCode = f[0];
        m_current.nValue = std::atol(f[1]);
        m_current.strCode2 = f[2];
        if (m_layout != ListLayout::Browse) {
            m_current.nNumber1 = std::atol(f[3]);
            m_current.nNumber2 = std::atol(f[4]);
            m_current.nNumber3 = std::atol(f[5]);
        }
        if (m_layout == ListLayout::Distances) {
            m_current.strText1 = f[6];
            m_current.strText2 = f[7];
        }
        m_current.strTitle = f[n - 1];
        return TRUE;
    }

private:
    ov::authoring::ListLayout m_layout;
};

// Drive C: with a LISTS folder for the files of one test.
struct ListFiles {
    ov::testing::DriveFixture drives;
    std::string Host(const std::string& name) const { return drives.programFolder() + "/" + name; }
    static std::string Win(const std::string& name) { return "C:\\OV01K7MS\\" + name; }
};

// n places with distinct titles in a known sorted order ("Place 000001" ...),
// mixed case so that the sort must ignore it.
std::vector<ov::authoring::ListRecord> GeneratedPlaces(int n, unsigned seed = 7);

} // namespace ovlists
