#pragma once
// A desktop secret service for one test program: a D-Bus session bus of its
// own and a keyring daemon on it, unlocked with a throw-away password, its
// files under the test's private home. The bus address goes into the
// environment while the object lives; both daemons end with it.
#include "testing/child_process.h"
#include "testing/temp_dir.h"

#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace ov::testing {

class SecretSession {
public:
    SecretSession();
    ~SecretSession();
    SecretSession(const SecretSession&) = delete;
    SecretSession& operator=(const SecretSession&) = delete;

    // Whether both daemons started; why() says what failed when not.
    bool started() const { return m_started; }
    const std::string& why() const { return m_why; }
    // What the keyring daemon said, for a test that skips.
    std::string KeyringLog() const;
    // Calls probe until it answers true, at most ms of real time.
    bool WaitFor(const std::function<bool()>& probe, int ms = 30000);

private:
    TempDir m_dir;
    std::unique_ptr<ChildProcess> m_bus;
    pid_t m_keyring = -1;
    bool m_started = false;
    std::string m_why;
};

} // namespace ov::testing
