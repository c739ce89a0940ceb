/*
 * Defines the test object's live count and the dispatch map through which callers reach its
 * members by name or id.
 */
#include "platform/ole/tests/automation_object.h"

int CTestAutomation::s_alive = 0;

// Ids follow the order of entries from 1: Echo is 1, View 5, Fail 6. Inserting an entry shifts the
// later ones.
BEGIN_DISPATCH_MAP(CTestAutomation, CCmdTarget)
DISP_FUNCTION(CTestAutomation, "Echo", Echo, VT_BSTR, VTS_BSTR)
DISP_FUNCTION(CTestAutomation, "Add", Add, VT_I4, VTS_I4 VTS_I4)
DISP_FUNCTION(CTestAutomation, "Remember", Remember, VT_EMPTY, VTS_BSTR)
DISP_FUNCTION(CTestAutomation, "GetLast", GetLast, VT_BSTR, VTS_NONE)
DISP_PROPERTY_EX(CTestAutomation, "View", GetView, SetView, VT_BSTR)
DISP_FUNCTION(CTestAutomation, "Fail", Fail, VT_EMPTY, VTS_NONE)
DISP_FUNCTION(CTestAutomation, "Quit", Quit, VT_EMPTY, VTS_NONE)
END_DISPATCH_MAP()
