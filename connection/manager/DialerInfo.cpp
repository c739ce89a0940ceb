// The dialer information record's class, with the records: the plug-ins
// that make the records and the manager's sheet that deletes them share it.
#include "connection/dialers/DialerContract.h"

IMPLEMENT_DYNAMIC(CDialerInfo, CObject)
