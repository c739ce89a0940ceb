#pragma once
// What the settings library's files share: the storage places, the mode
// choice, reads and writes without the getters' limits, and the secrets.
#include <optional>
#include <string>

namespace netvcmn {

// Where a stored value was found.
enum class Source { None, Registry, Ini };

struct Stored {
    std::string value; // "none" already read as empty
    Source source = Source::None;
};

bool UseRegistry();
std::string ProgramName();
std::string ProgramFolder(); // without its trailing backslash
std::string IniPath();
std::string RootPath();
std::string IspPath(const std::string& isp);

// isp null: the common values (root key, section "Netvora").
Stored ReadRaw(const char* isp, const char* key);
// Writes in the current mode, without the length check.
int WriteRaw(const char* isp, const char* key, const std::string& value);
// Writes into netvora.ini whatever the mode.
int WriteIni(const char* isp, const char* key, const std::string& value);
// The longest value the key's getter reads back.
size_t ReadLimit(const std::string& key);

// Secrets: kept in the user's secret store; the settings hold a reference.
bool IsSecretKey(const char* isp, const std::string& key);
std::string ReadSecret(const char* isp, const std::string& key);
int WriteSecret(const char* isp, const std::string& key, const std::string& value);
// Carries one netvora.ini line of a secret into the registry (migration).
void MigrateSecret(const char* isp, const std::string& key, const std::string& iniValue);

// The scrambled form that earlier versions kept passwords in: the same
// routine scrambles and unscrambles.
std::string LegacyScramble(const std::string& text);
// The reference the settings hold in place of a secret.
extern const char kSecretReference[];

} // namespace netvcmn
