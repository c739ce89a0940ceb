/*
 * Supplies the run-time class information that MFC's IsKindOf relies on.
 */
#include "ui/lists/BaseListData.h"

IMPLEMENT_DYNAMIC(CBaseListData, CObject)
