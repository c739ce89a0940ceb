// The credential store over the desktop's secret service, with a private file
// for sessions that have none.
#include "platform/cred/wincred.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"

#include <libsecret/secret.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Secrets = std::map<std::string, std::string>;

// Held through the whole of CredWrite, CredRead and CredDelete, so that reading the file, changing
// the set and writing it back is one step among this process's threads. It guards g_lastWrite too.
std::mutex g_lock;
// Changed only by a CredWrite that succeeds; a failed one leaves the earlier value.
pl::cred::Store g_lastWrite = pl::cred::Store::None;

// Only a bus the session names is used: nothing may start one on our behalf.
bool SessionBusOffered() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"); a && *a)
        return true;
    // Without an address, a socket named "bus" in the runtime folder counts as the offer. The
    // folder must be an absolute path.
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && *r == '/') {
        struct stat st {};
        const std::string bus = std::string(r) + "/bus";
        return ::stat(bus.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
    }
    return false;
}

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s;
        // The zeroed attributes after the first end the list for libsecret.
        std::memset(&s, 0, sizeof s);
        s.name = "org.ov01k7ms.Credential";
        // Lookups go by the "target" attribute alone, not by the schema's name.
        s.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
        s.attributes[0].name = "target";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// False means no bus or a failed call, and CredWrite then turns to the file. Storing under a
// target that exists already updates that item.
bool ServiceStore(const std::string& target, const std::string& blob) {
    if (!SessionBusOffered())
        return false;
    // The length is passed along, so a blob may contain zero bytes.
    SecretValue* value =
        secret_value_new(blob.data(), static_cast<gssize>(blob.size()), "application/octet-stream");
    GError* error = nullptr;
    const std::string label = "ov01k7ms: " + target;
    const gboolean ok =
        secret_password_store_binary_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value,
                                          nullptr, &error, "target", target.c_str(), nullptr);
    secret_value_unref(value);
    if (error)
        g_error_free(error);
    return ok;
}

// No bus, an error and an unknown target all give nullopt, which sends CredRead on to the file. A
// stored empty blob gives an empty string instead.
std::optional<std::string> ServiceLookup(const std::string& target) {
    if (!SessionBusOffered())
        return std::nullopt;
    GError* error = nullptr;
    SecretValue* value = secret_password_lookup_binary_sync(Schema(), nullptr, &error, "target",
                                                            target.c_str(), nullptr);
    if (error)
        g_error_free(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar* data = secret_value_get(value, &length);
    // Copied before the unref, since the bytes belong to the value.
    std::string blob(data ? data : "", data ? length : 0);
    secret_value_unref(value);
    return blob;
}

void ServiceClear(const std::string& target) {
    if (!SessionBusOffered())
        return;
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "target", target.c_str(), nullptr);
    if (error)
        g_error_free(error);
}

// The file: one line per secret, the target and the blob in hexadecimal.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Unsigned, so that a byte such as 0xe9 indexes digits 14 and 9; a negative char would index
    // outside the table.
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts just what Hex writes: pairs of lower-case digits, "e9" giving 14 * 16 + 9 = 233. Empty
// text is valid and gives an empty string.
std::optional<std::string> Unhex(std::string_view text) {
    if (text.size() % 2)
        return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

// Reads the file; false when it exists but may not be trusted (a link,
// another user's) or cannot be read. A file open to others is closed up.
bool ReadFile(const std::string& path, Secrets* out) {
    out->clear();
    // With O_NOFOLLOW a link in the file's place makes open fail with an error other than ENOENT,
    // so the function returns false.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // A missing file counts as read, with no secrets in it. This is what lets CredWrite create the
    // first one.
    if (fd < 0)
        return errno == ENOENT;
    struct stat st {};
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // name is changed meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        return false;
    }
    // 077 covers the rights of group and others: for mode 0644 it leaves 044, and the file is set
    // to 0600.
    if (st.st_mode & 077)
        ::fchmod(fd, 0600);
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        text.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    size_t at = 0;
    while (at < text.size()) {
        // The last line may lack its newline; it then runs to the end of the text.
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        // Hexadecimal has no blanks, so the first one is the divider. An empty blob leaves nothing
        // behind it, which Unhex accepts.
        const size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            continue;
        auto target = Unhex(line.substr(0, blank));
        auto blob = Unhex(line.substr(blank + 1));
        // A line that does not decode is skipped, and of two lines for one target the later wins.
        if (target && blob)
            (*out)[*target] = *blob;
    }
    return true;
}

// Replaces the file whole: a new private file beside it, renamed over it.
bool WriteFile(const std::string& path, const Secrets& secrets) {
    // An empty set means no file at all; one that is already gone is a success.
    if (secrets.empty())
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    std::string text;
    for (const auto& [target, blob] : secrets)
        text += Hex(target) + " " + Hex(blob) + "\n";
    // In the same folder, so that the rename stays within one file system and swaps the file in
    // one step. mkstemp writes the final name into this string.
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkstemp(temp.data()); // made 0600
    if (fd < 0)
        return false;
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        // write may take fewer bytes than offered, so the loop goes on from where it stopped.
        done += static_cast<size_t>(n);
    }
    // Flushed before the rename, so the final name does not come to stand for contents that have
    // not reached the disk.
    const bool ok = done == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    // On failure the temporary file goes and the old file stays as it was.
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// Worked out anew on each call from the current drives; nullopt when the folder has no host path.
std::optional<std::string> FilePath() {
    auto drives = pl::CurrentDrives();
    return pl::ToHostPath(drives->programFolder + "credentials.dat");
}

bool Generic(DWORD type) {
    return type == CRED_TYPE_GENERIC;
}

} // namespace

BOOL CredWrite(PCREDENTIAL Credential, DWORD) {
    if (!Credential || !Generic(Credential->Type) || !Credential->TargetName ||
        !*Credential->TargetName ||
        Credential->CredentialBlobSize > CRED_MAX_CREDENTIAL_BLOB_SIZE ||
        (Credential->CredentialBlobSize && !Credential->CredentialBlob)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string target = Credential->TargetName;
    const std::string blob(reinterpret_cast<const char*>(Credential->CredentialBlob),
                           Credential->CredentialBlobSize);
    std::lock_guard guard(g_lock);
    const auto path = FilePath();
    Secrets secrets;
    // Read before the service is tried, because both outcomes need it: to drop an older copy, or
    // to add the secret to the set.
    const bool fileReadable = path && ReadFile(*path, &secrets);
    if (ServiceStore(target, blob)) {
        // The secret service holds it now; an older copy leaves the file.
        if (fileReadable && secrets.erase(target))
            WriteFile(*path, secrets);
        g_lastWrite = pl::cred::Store::SecretService;
        return TRUE;
    }
    // An unreadable file is not overwritten, so a link or another user's file in its place stays
    // untouched.
    if (!fileReadable) {
        SetLastError(ERROR_NO_SUCH_LOGON_SESSION);
        return FALSE;
    }
    secrets[target] = blob;
    if (!WriteFile(*path, secrets)) {
        SetLastError(ERROR_NO_SUCH_LOGON_SESSION);
        return FALSE;
    }
    g_lastWrite = pl::cred::Store::PrivateFile;
    return TRUE;
}

BOOL CredRead(LPCSTR TargetName, DWORD Type, DWORD, PCREDENTIAL* Credential) {
    if (!TargetName || !*TargetName || !Generic(Type) || !Credential) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *Credential = nullptr;
    const std::string target = TargetName;
    std::lock_guard guard(g_lock);
    // The service comes first, in line with CredWrite, and the file is opened only when the
    // service has no answer.
    std::optional<std::string> blob = ServiceLookup(target);
    if (!blob) {
        Secrets secrets;
        if (auto path = FilePath(); path && ReadFile(*path, &secrets)) {
            if (auto it = secrets.find(target); it != secrets.end())
                blob = it->second;
        }
    }
    if (!blob) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    // One block: the record, the target's text and the blob.
    const size_t size = sizeof(CREDENTIAL) + target.size() + 1 + blob->size();
    // A single block lets CredFree release everything with one free. For target "t" and a blob of
    // 6 bytes it is the record plus 2 plus 6 bytes; calloc leaves the fields not set below at
    // zero.
    auto* block = static_cast<char*>(std::calloc(1, size));
    if (!block) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    auto* cred = reinterpret_cast<PCREDENTIAL>(block);
    char* text = block + sizeof(CREDENTIAL);
    std::memcpy(text, target.c_str(), target.size() + 1);
    char* data = text + target.size() + 1;
    if (!blob->empty())
        std::memcpy(data, blob->data(), blob->size());
    cred->Type = CRED_TYPE_GENERIC;
    cred->TargetName = text;
    cred->CredentialBlobSize = static_cast<DWORD>(blob->size());
    // An empty blob is handed out as a null pointer with size 0.
    cred->CredentialBlob = blob->empty() ? nullptr : reinterpret_cast<LPBYTE>(data);
    cred->Persist = CRED_PERSIST_LOCAL_MACHINE;
    *Credential = cred;
    return TRUE;
}

// Looks in both stores, since a secret may be in either, and reports ERROR_NOT_FOUND only when
// neither had it.
BOOL CredDelete(LPCSTR TargetName, DWORD Type, DWORD) {
    if (!TargetName || !*TargetName || !Generic(Type)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const std::string target = TargetName;
    std::lock_guard guard(g_lock);
    const bool inService = ServiceLookup(target).has_value();
    if (inService)
        ServiceClear(target);
    bool inFile = false;
    Secrets secrets;
    if (auto path = FilePath(); path && ReadFile(*path, &secrets) && secrets.erase(target)) {
        inFile = true;
        WriteFile(*path, secrets);
    }
    if (!inService && !inFile) {
        SetLastError(ERROR_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}

// The target and blob pointers in the record point into the same block and end with it.
void CredFree(PVOID Buffer) {
    std::free(Buffer);
}

namespace pl::cred {

Store LastWriteStore() {
    std::lock_guard guard(g_lock);
    return g_lastWrite;
}

// Empty when the program folder has no host path.
std::string PrivateFilePath() {
    return FilePath().value_or("");
}

} // namespace pl::cred
