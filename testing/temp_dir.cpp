/*
 * Gives a test a folder that lives as long as its TempDir object, with whole-file helpers beside
 * it. Making the folder, reading and writing throw on failure, while HostFileExists and RemoveTree
 * drop file-system errors, which lets the destructor call RemoveTree.
 */
#include "testing/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace ov::testing {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/ov-test-XXXXXX";
    // mkdtemp replaces the six X characters in templ itself, so afterwards templ holds the real
    // name.
    if (!::mkdtemp(templ.data()))
        throw std::runtime_error("cannot make a temporary folder under " + templ);
    m_path = templ;
}

TempDir::~TempDir() {
    RemoveTree(m_path);
}

std::string TempDir::operator/(std::string_view relative) const {
    return m_path + "/" + std::string(relative);
}

void WriteHostFile(const std::string& hostPath, std::string_view bytes) {
    std::filesystem::path p(hostPath);
    // A bare file name has no parent to make.
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path());
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open is caught here too, since it leaves the stream in a failed state.
    if (!out)
        throw std::runtime_error("cannot write " + hostPath);
}

std::string ReadHostFile(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + hostPath);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool HostFileExists(const std::string& hostPath) {
    std::error_code ec;
    return std::filesystem::exists(hostPath, ec);
}

void RemoveTree(const std::string& hostPath) {
    // Errors land in ec and are dropped. A folder gets its permissions before the increment steps
    // into it, so its entries can be reached and removed.
    std::error_code ec;
    // A test may leave read-only entries behind; give the owner write access first.
    for (auto it = std::filesystem::recursive_directory_iterator(hostPath, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(hostPath, ec);
}

} // namespace ov::testing
