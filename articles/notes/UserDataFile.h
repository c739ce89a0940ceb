#pragma once
// The reader's own files (highlights, sticky notes): an archived object
// array read defensively when a store is made and written whole after each
// change. A save goes to a temporary file beside the old one, is flushed and
// then renamed over it, so a crash or a full disk leaves the old whole set.
// A damaged file keeps what was read whole before the damage, and a copy of
// it is left beside the store (name + ".damaged") before anything is
// written over it.
#include "platform/afx/afx.h"

struct UserDataTexts {
    LPCTSTR openFailed; // followed by the decimal cause number
    LPCTSTR corrupt;
};

// The file name in the user-data folder: the "SNL" setting of the edition,
// else the program folder. Empty without the application's services.
CString OVUserDataPath(LPCTSTR pszName);

// Appends the objects of pClass archived in the file to arr. FALSE when the
// data is damaged; what was read whole before the damage is in arr.
BOOL ReadUserDataArchive(CFile& file, CObArray& arr, const CRuntimeClass* pClass);
// Writes the array's objects; throws as the archive does.
void WriteUserDataArchive(CFile& file, const CObArray& arr);

// Load and save as the stores do them. A missing file is made holding an
// empty set. An empty path keeps the store in memory alone.
BOOL LoadUserDataFile(const CString& strPath, CObArray& arr, const CRuntimeClass* pClass,
                      const UserDataTexts& texts);
BOOL SaveUserDataFile(const CString& strPath, const CObArray& arr, const UserDataTexts& texts);
