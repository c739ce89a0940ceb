#pragma once
// The C runtime's file calls on Windows paths, with the runtime's own flag
// values. Names that the host's C library also has (fopen, remove, rename,
// mkstemp) carry an ov_ prefix; the others keep the runtime's names.
// Descriptors are host descriptors; files are always binary (_O_TEXT does no
// line-end translation), and share modes are accepted but not enforced. A
// folder cannot be opened as a file (EACCES, as the runtime answers).
#include <cstddef>
#include <cstdio>

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_RANDOM 0x0010
#define _O_SEQUENTIAL 0x0020
#define _O_NOINHERIT 0x0080
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

#define _S_IWRITE 0x0080
#define _S_IREAD 0x0100

#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40

// -1 with errno set on failure; pmode (_S_IREAD | _S_IWRITE) matters only
// when a file is created: without _S_IWRITE it is created read-only.
int _open(const char* path, int oflag, int pmode = _S_IREAD | _S_IWRITE);
int _sopen(const char* path, int oflag, int shflag, int pmode = _S_IREAD | _S_IWRITE);
int _close(int fd);
int _read(int fd, void* buffer, unsigned int count);
int _write(int fd, const void* buffer, unsigned int count);
long _lseek(int fd, long offset, int origin);
long _filelength(int fd);
// Flushes what was written to the file down to the disk; 0 or -1 with errno.
int _commit(int fd);

// Reads or writes count bytes at offset without moving the file position,
// carrying on through interruptions and short transfers. The bytes moved:
// fewer only at the end of the file or on an error. (Not the runtime's own:
// it takes a seek and a transfer for the same.)
int ov_pread(int fd, void* buffer, unsigned int count, long long offset);
int ov_pwrite(int fd, const void* buffer, unsigned int count, long long offset);
// Writes pieces end to end at offset, in one transfer where the host allows,
// carrying on through interruptions and short transfers; the bytes written
// (fewer only on an error, -1 for a negative offset).
struct OvPiece {
    const void* data;
    unsigned int size;
};
long long ov_pwrite_pieces(int fd, const OvPiece* pieces, int count, long long offset);

// mode 0: exists, 2: writable, 4: readable, 6: both.
int _access(const char* path, int mode);
int _unlink(const char* path);
int _mkdir(const char* path);
int _rmdir(const char* path);
// Makes a folder for the user alone, or takes one that exists when it is a
// real folder (not a link) of the user's own, closing it to others; 0, or -1
// with errno (EACCES for a link or another user's folder).
int ov_mkdir_private(const char* path);

// Completes the template and creates that file exclusively, readable and
// writable by the user only; returns its descriptor, or -1 with errno.
int ov_mkstemp(char* templ);

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);
void _makepath(char* path, const char* drive, const char* dir, const char* fname, const char* ext);
// The full Windows path into absPath (malloc'd when absPath is NULL), or NULL
// when it does not fit in maxLength.
char* _fullpath(char* absPath, const char* relPath, size_t maxLength);

FILE* ov_fopen(const char* path, const char* mode);
int ov_remove(const char* path);
int ov_rename(const char* oldName, const char* newName);
