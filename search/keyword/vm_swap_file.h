#pragma once
// The swap file of the memory manager: created exclusively, readable only by
// its owner, in a folder of the program's own, under a name that carries the
// creating process so that a later run removes only what a dead run left.
// Paths are Windows paths.
#include <cstddef>
#include <string>

#include "platform/fs/crt_io.h"

class SwapFile {
public:
    SwapFile() = default;
    ~SwapFile() { Close(); }
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& Path() const { return m_path; }
    // Bytes actually transferred.
    size_t Read(long long offset, void* buf, size_t n);
    size_t Write(long long offset, const void* data, size_t n);
    // Pieces end to end from offset, in one transfer.
    size_t WritePieces(long long offset, const OvPiece* pieces, int count);
    void Close();
    // Closes and deletes the file; false when it could not be deleted.
    bool CloseAndRemove();

    void Adopt(int fd, std::string path) {
        Close();
        m_fd = fd;
        m_path = std::move(path);
    }

private:
    int m_fd = -1;
    std::string m_path;
};

// The folder that holds the swap files: a subfolder of the folder the "TFL"
// setting names, else of the VMPATH variable's, else of TEMP's, else of the
// program's temporary folder.
std::string SwapFolder(const std::string& windowsSetting, bool report);

// 0 made; 1 no name could be made; 2 the file could not be created.
int MakeSwapFile(const std::string& windowsSetting, SwapFile& file);

void RemoveStaleSwapFiles(const std::string& windowsSetting);
