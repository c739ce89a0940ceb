/*
 * Builds file addresses from host paths and hands documents or addresses to the current screen to
 * open.
 */
#include "platform/shell/src/open.h"

#include "platform/screen/screen.h"

namespace pl::shell {

std::string FileUri(const std::string& hostPath) {
    static const char hex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (unsigned char c : hostPath) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            // A space, 0x20, becomes %20. The unsigned byte keeps both digits within the table,
            // also for bytes above 0x7F.
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri;
}

bool OpenOnDesktop(const std::string& pathOrUri) {
    return pl::GetScreen().OpenDocument(pathOrUri);
}

} // namespace pl::shell
