// The launcher calls over the current launcher.
#include "platform/aol/launch32.h"

#include <cstring>

namespace pl::aol {

namespace {

class Absent : public Launcher {
public:
    bool Online() override { return false; }
    bool Running() override { return false; }
    int Launch(const std::string&, int, const std::string&, const std::string&, const std::string&,
               const std::string&) override {
        return kNotInstalled;
    }
    int ScreenNames(const std::string&, std::vector<std::string>*) override {
        return kNotInstalled;
    }
};

// A function-local static is built on first use, so calls made during static initialization work
// too. Null means that no launcher has been set.
std::unique_ptr<Launcher>& Slot() {
    static std::unique_ptr<Launcher> launcher;
    return launcher;
}

// Fills an empty slot on demand, so callers need no null check.
Launcher& Current() {
    if (!Slot())
        Slot() = NoSoftware();
    return *Slot();
}

// Building a std::string from a null pointer is undefined, so null arguments become empty text.
std::string Text(LPCSTR s) {
    return s ? s : "";
}

} // namespace

std::unique_ptr<Launcher> NoSoftware() {
    return std::make_unique<Absent>();
}

// The result is null if nothing was set or used before; otherwise it can be passed back in to
// restore the earlier launcher.
std::unique_ptr<Launcher> SetLauncher(std::unique_ptr<Launcher> launcher) {
    std::unique_ptr<Launcher> old = std::move(Slot());
    Slot() = std::move(launcher);
    return old;
}

} // namespace pl::aol

int AOLIsOnline() {
    return pl::aol::Current().Online() ? 0 : 1;
}

int AOLIsRunning() {
    return pl::aol::Current().Running() ? 0 : 1;
}

int AOLLaunch(LPCSTR folder, int mode, LPCSTR screenName, LPCSTR password, LPCSTR firstUrl,
              LPCSTR secondUrl) {
    using pl::aol::Text;
    return pl::aol::Current().Launch(Text(folder), mode, Text(screenName), Text(password),
                                     Text(firstUrl), Text(secondUrl));
}

int AOLGetScreenName(LPCSTR folder, LPSTR name1, LPSTR name2, LPSTR name3, LPSTR name4, LPSTR name5,
                     LPSTR extra) {
    // The outputs are emptied before the launcher is asked, so a failure leaves empty strings
    // behind.
    LPSTR slots[] = {name1, name2, name3, name4, name5};
    for (LPSTR s : slots)
        if (s)
            *s = 0;
    if (extra)
        *extra = 0;
    std::vector<std::string> names;
    const int answer = pl::aol::Current().ScreenNames(pl::aol::Text(folder), &names);
    if (answer != 0)
        return answer;
    // A null slot loses its name; later names do not move up.
    for (size_t i = 0; i < names.size() && i < 5; ++i)
        if (slots[i]) {
            // strncpy adds no terminator to a name of 255 characters or more, and pads shorter
            // ones with zeros up to 255, so even a short name needs the full 256 bytes.
            std::strncpy(slots[i], names[i].c_str(), 255);
            slots[i][255] = 0;
        }
    return 0;
}
