/*
 * Reads one row of counts, chosen by a content code. The filter is fixed in the constructor, so
 * SetContent changes only the parameter value, and GetCount returns what the last fetch put in the
 * members.
 */
#include "core/data/WanderlaneStatsSet.h"

IMPLEMENT_DYNAMIC(CWanderlaneStatsSet, CXRecordset)

namespace {
// The indexes follow WanderlaneContentCodes, but 0 and 11, empty there, have names here because
// the totals are looked up as rows of their own.
const char* const kStatsCodes[13] = {"All",    "Artcl", "Animt",   "Video", "Pict",
                                     "PicSnd", "Simul", "VirRel",  "Map",   "OnLine",
                                     "Centry", "Media", "TimeLine"};
}

CWanderlaneStatsSet::CWanderlaneStatsSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    // The content code, the ALL column and eight categories make ten; this must match the output
    // columns bound below.
    m_nFields = 10;
    m_nParams = 1;
    m_strFilter = "[Content] = [ContentParam]";
}

void CWanderlaneStatsSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Content]", m_Content);
    DFX_Long(pFX, "[ALL]", m_ALL);
    DFX_Short(pFX, "[GEO]", m_GEO);
    DFX_Short(pFX, "[HIS]", m_HIS);
    DFX_Short(pFX, "[HUM]", m_HUM);
    DFX_Short(pFX, "[IND]", m_IND);
    DFX_Short(pFX, "[LIF]", m_LIF);
    DFX_Short(pFX, "[PHY]", m_PHY);
    DFX_Short(pFX, "[REC]", m_REC);
    DFX_Short(pFX, "[SOC]", m_SOC);
    pFX->SetFieldType(CDaoFieldExchange::param);
    DFX_Text(pFX, "ContentParam", m_ContentParam);
}

// An index outside 0 to 12 gives an empty parameter. The counts stay those of the earlier row
// until a requery.
void CWanderlaneStatsSet::SetContent(int nContent) {
    m_nContent = nContent;
    m_ContentParam = nContent >= 0 && nContent <= 12 ? kStatsCodes[nContent] : "";
}

int CWanderlaneStatsSet::GetCount(int nCategory) const {
    switch (nCategory) {
    case 0:
        return static_cast<int>(m_ALL);
    case 1:
        return m_GEO;
    case 2:
        return m_HIS;
    case 3:
        return m_HUM;
    case 4:
        return m_IND;
    case 5:
        return m_LIF;
    case 6:
        return m_PHY;
    case 7:
        return m_REC;
    case 8:
        return m_SOC;
    default:
        return 0;
    }
}
