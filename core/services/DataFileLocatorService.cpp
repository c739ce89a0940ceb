/*
 * Keeps the locator in one atomic pointer for the whole program and forwards look-ups to it. The
 * pointer is not owned: its setter keeps the object alive.
 */
#include "core/services/DataFileLocatorService.h"

#include <atomic>

namespace {
std::atomic<IDataFileLocator*> g_pLocator{nullptr};
}

IDataFileLocator* GetDataFileLocator() {
    return g_pLocator;
}

IDataFileLocator* SetDataFileLocator(IDataFileLocator* pLocator) {
    return g_pLocator.exchange(pLocator);
}

BOOL OVLocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) {
    strFolder.clear();
    IDataFileLocator* locator = g_pLocator;
    return locator ? locator->LocateDataFile(strFolder, nKind, nDisc, bPrompt) : FALSE;
}
