#pragma once
// The data-file locator as the modules below the application reach it: the
// folder of a kind of data file (the kinds of core/app/DataFileKind.h) on the
// hard disk or on a disc. The application object answers it; tests put a fake
// with fixed folders in its place. Without one, nothing is found: the service
// is not present.
#include <string>

#include "platform/base/windef.h"

class IDataFileLocator {
public:
    virtual ~IDataFileLocator() = default;
    // The folder (a Windows path ending in a backslash) of data-file kind
    // nKind on disc nDisc, prompting for the disc when bPrompt is set; FALSE
    // when it cannot be had, in which case the locator has already spoken to
    // the reader when it prompted.
    virtual BOOL LocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt) = 0;
};

// The locator in force; NULL until the application sets one.
IDataFileLocator* GetDataFileLocator();
// Puts a locator in force (NULL for none) and returns the one before.
IDataFileLocator* SetDataFileLocator(IDataFileLocator* pLocator);

// Asks the locator in force; FALSE (and an empty folder) when there is none.
BOOL OVLocateDataFile(std::string& strFolder, int nKind, int nDisc, BOOL bPrompt);
