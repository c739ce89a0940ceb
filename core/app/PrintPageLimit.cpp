#include "core/app/PrintPageLimit.h"

#include <algorithm>
#include <cstdlib>

#include "core/app/OVAppServices.h"

int OVPrintPageLimit(const COVAppServices* pApp) {
    if (!pApp)
        return 0;
    CString lpl, mp;
    pApp->GetProfileString(&lpl, "Orvalen 2001", "LPL", "");
    if (lpl.CompareNoCase("y") != 0)
        return 0;
    pApp->GetProfileString(&mp, "Orvalen 2001", "MP", "");
    return std::max(std::atoi(mp), 1);
}
