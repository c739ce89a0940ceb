#pragma once
// Drives and volumes of the Windows view: the drive list, drive types, volume
// labels and free space, all answered from the drive table.
#include "platform/base/windef.h"

#include <optional>
#include <string>

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

#define FS_CASE_SENSITIVE 0x00000001
#define FS_CASE_IS_PRESERVED 0x00000002
#define FILE_READ_ONLY_VOLUME 0x00080000

#ifndef ERROR_UNRECOGNIZED_VOLUME
#define ERROR_UNRECOGNIZED_VOLUME 1005L
#endif

// "C:\<nul>D:\<nul><nul>": the length without the last terminator, or the
// size needed (with it) when the buffer is too small.
DWORD GetLogicalDriveStrings(DWORD nBufferLength, LPSTR lpBuffer);
DWORD GetLogicalDrives();
// The root may be "D:\", "D:", "d:/" or a longer path on the drive; NULL is
// the current drive.
UINT GetDriveType(LPCSTR lpRootPathName);
// The label comes from the drive table, else from the ISO 9660 primary volume
// descriptor of the drive's image or device. A drive whose folder is missing
// is not ready; an image without a descriptor is an unrecognised volume.
BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                          LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                          LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer,
                          DWORD nFileSystemNameSize);
// Free space in clusters. The counts are held so that clusters x sectors x
// bytes stays below 2 GiB, as the callers multiply them in 32 bits.
BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                      LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters);
typedef union _ULARGE_INTEGER {
    struct {
        DWORD LowPart;
        DWORD HighPart;
    } u;
    ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;
BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                        PULARGE_INTEGER lpTotalNumberOfBytes,
                        PULARGE_INTEGER lpTotalNumberOfFreeBytes);

namespace pl {
// The volume identifier of the first primary volume descriptor of an ISO 9660
// image or device (sector 16 on), trailing blanks removed. Nothing when the
// file cannot be read (*error = ERROR_FILE_NOT_FOUND, ...) or holds no
// descriptor (*error = ERROR_UNRECOGNIZED_VOLUME).
std::optional<std::string> ReadIsoVolumeLabel(const std::string& hostPath, DWORD* error = nullptr);

// Which volume GetVolumeInformation last found in a drive: a number that
// changes whenever it finds another one there (another folder or image behind
// the drive, another label, no disc); 0 before it has looked under the drive
// table in force. The files of a CD-ROM do not change while the same volume
// is in the drive.
unsigned long long VolumeGeneration(char driveLetter);

// The host folder or image whose state GetVolumeInformation reads for a root
// ("D:\\"), under the drive table in force; nothing for a root that is not a
// drive of the table. A caller may watch it (pl::PathWatch) to know when the
// answer may be another.
std::optional<std::string> VolumeHostPath(const char* rootPathName);
} // namespace pl
