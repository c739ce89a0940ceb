/*
 * Selects rows by category, content and a range of random order numbers. SetCategory and
 * SetContent store the choice and have BuildFilter write the matching filter and parameter count;
 * DoFieldExchange then binds the parameters that filter names. The three must agree on which
 * parameters each combination uses. Bounds are set after the choice, since both setters reset
 * them.
 */
#include "core/data/WanderlaneRandomSet.h"

#include "core/data/FlagSet.h"
#include "platform/base/crt_rand.h"

IMPLEMENT_DYNAMIC(CWanderlaneRandomSet, CXRecordset)

const char* const WanderlaneContentCodes[13] = {"",       "Artcl", "Animt",   "Video", "Pict",
                                                "PicSnd", "Simul", "VirRel",  "Map",   "OnLine",
                                                "Centry", "",      "TimeLine"};

// The remainder gives 0 to nCount - 1. The early return also avoids a division by zero.
long WanderlaneRandomOrder(long nCount) {
    if (nCount <= 0)
        return -1;
    return ov_rand() % nCount;
}

CWanderlaneRandomSet::CWanderlaneRandomSet(CXDatabase* pDatabase) : CXRecordset(pDatabase) {
    m_nFields = 3;
}

void CWanderlaneRandomSet::DoFieldExchange(CDaoFieldExchange* pFX) {
    pFX->SetFieldType(CDaoFieldExchange::outputColumn);
    DFX_Text(pFX, "[Title]", m_Title);
    DFX_Text(pFX, "[Rin Code]", m_RinCode);
    DFX_Text(pFX, "[Category]", m_Category);
    // No parameters are bound until BuildFilter has run.
    if (m_nParams == 0)
        return;
    pFX->SetFieldType(CDaoFieldExchange::param);
    // These tests mirror the branches of BuildFilter: a parameter is bound only if the filter
    // names it, and the number bound equals m_nParams. All media has its codes written into the
    // filter and needs no ContentParam.
    if (m_nCategory != 0)
        DFX_Text(pFX, "CategoryParam", m_CategoryParam);
    if (m_nContent != 0 && m_nContent != contentAllMedia)
        DFX_Text(pFX, "ContentParam", m_ContentParam);
    DFX_Long(pFX, "Bottom", m_Bottom);
    DFX_Long(pFX, "Top", m_Top);
}

// The bounds are reset even when the category is unchanged. A new object already has category and
// content 0, so choosing 0 returns early and builds no filter; BuildFilter must then be called
// directly.
void CWanderlaneRandomSet::SetCategory(int nCategory) {
    m_Bottom = m_Top = -1;
    if (nCategory == m_nCategory)
        return;
    m_nCategory = nCategory;
    // Categories count from 1 and the code array from 0, hence the shift; anything outside 1 to 8
    // gives an empty parameter.
    m_CategoryParam = nCategory >= 1 && nCategory <= 8 ? OvCategoryCodes[nCategory - 1] : "";
    BuildFilter();
}

void CWanderlaneRandomSet::SetContent(int nContent) {
    m_Bottom = m_Top = -1;
    if (nContent == m_nContent)
        return;
    m_nContent = nContent;
    m_ContentParam = nContent >= 0 && nContent <= 12 ? WanderlaneContentCodes[nContent] : "";
    BuildFilter();
}

// Each combination ranges over its own random order column. Category 3 with content 4 filters on
// both parameters, the second being "Pict", and on [RandomCategoryContent], which with the two
// bounds makes 4 parameters.
void CWanderlaneRandomSet::BuildFilter() {
    static const char kMedia[] =
        "[Content] In ('Animt','Map','PicSnd','Pict','Simul','Video','VirRel')";
    CString filter;
    if (m_nCategory == 0) {
        if (m_nContent == 0) {
            filter = "[Random] Between [Bottom] And [Top]";
            m_nParams = 2;
        } else if (m_nContent == contentAllMedia) {
            filter.Format("%s And [RandomMedia] Between [Bottom] And [Top]", kMedia);
            m_nParams = 2;
        } else {
            filter = "[Content] = [ContentParam] And [RandomContent] Between [Bottom] And [Top]";
            m_nParams = 3;
        }
    } else {
        if (m_nContent == 0) {
            filter = "[Category] = [CategoryParam] And [RandomCategory] Between [Bottom] And [Top]";
            m_nParams = 3;
        } else if (m_nContent == contentAllMedia) {
            filter.Format("[Category] = [CategoryParam] And %s And [RandomCategoryMedia] Between "
                          "[Bottom] And [Top]",
                          kMedia);
            m_nParams = 3;
        } else {
            filter = "[Category] = [CategoryParam] And [Content] = [ContentParam] And "
                     "[RandomCategoryContent] Between [Bottom] And [Top]";
            m_nParams = 4;
        }
    }
    m_strFilter = filter;
}
