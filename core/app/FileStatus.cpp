/*
 * Fills a framework status record from the first directory entry that matches the path, without
 * opening the file itself.
 */
#include "core/app/FileStatus.h"

#include <cstring>

#include "platform/fs/find.h"

BOOL GetFileStatus(LPCTSTR pszPath, CFileStatus& rStatus) {
    WIN32_FIND_DATA data;
    std::memset(&data, 0, sizeof data);
    HANDLE h = FindFirstFile(pszPath, &data);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    FindClose(h);
    rStatus.m_ctime = CTime(data.ftCreationTime, -1);
    rStatus.m_mtime = CTime(data.ftLastWriteTime, -1);
    rStatus.m_atime = CTime(data.ftLastAccessTime, -1);
    rStatus.m_size = static_cast<LONG>(data.nFileSizeLow);
    rStatus.m_attribute = static_cast<BYTE>(data.dwFileAttributes & 0xFF);
    // strncpy adds no terminator when the name fills the limit, so the last byte is set by hand.
    std::strncpy(rStatus.m_szFullName, data.cFileName, _MAX_PATH - 1);
    rStatus.m_szFullName[_MAX_PATH - 1] = 0;
    return TRUE;
}
