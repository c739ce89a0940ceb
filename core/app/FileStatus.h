#pragma once
// The status of a file or folder from its directory entry.
#include "platform/afx/afx_file.h"

// FALSE when nothing matches the path. Times are converted with the
// daylight-saving flag -1; the size is the low 32 bits of the file's size.
BOOL GetFileStatus(LPCTSTR pszPath, CFileStatus& rStatus);
