// The system's network connections as dial-up entries: NetworkManager's
// saved connections are the phone book, its active connections the lines
// that are up. Dialling activates a connection and waits until it is up or
// has failed; hanging up deactivates it. Without NetworkManager on the
// system bus there are no entries and nothing can be dialled.
#include "platform/ras/ras.h"

#include <gio/gio.h>

#include <chrono>
#include <map>
#include <thread>

namespace pl::ras {

namespace {

// Serves both as the bus name and as the interface name of the manager object's own methods.
constexpr const char* kService = "org.freedesktop.NetworkManager";
constexpr const char* kPath = "/org/freedesktop/NetworkManager";
// Limits one bus call, while kActivateMs limits the whole wait for a line to come up, which takes
// many calls.
constexpr int kCallMs = 5000;
constexpr int kActivateMs = 90000;
// NetworkManager's active-connection states.
constexpr guint32 kActivated = 2;
constexpr guint32 kDeactivated = 4;

// Every request goes through Call, which blocks and gives null on failure; the public methods turn
// that null into an empty list or an error code. Handles are numbers that m_paths ties to the
// object paths of active connections.
class NetworkManagerBackend : public Backend {
public:
    // A failed connection to the bus leaves m_bus null, and Call then answers null, so the object
    // can still be used and simply has no entries.
    NetworkManagerBackend() {
        GError* error = nullptr;
        m_bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
        if (error)
            g_error_free(error);
    }
    ~NetworkManagerBackend() override {
        if (m_bus)
            g_object_unref(m_bus);
    }

    std::vector<Entry> Entries() override {
        std::vector<Entry> out;
        // Only the name is filled in. User name, password and domain stay empty, so
        // RasGetEntryDialParams reports that no password is saved.
        for (const auto& [path, name] : Saved())
            out.push_back({name, "", "", ""});
        return out;
    }

    // Only the entry name of the parameters is used. The id is set as soon as activation starts,
    // so a dial that then fails or times out still leaves a handle for RasHangUp.
    DWORD Dial(const RASDIALPARAMS& params, unsigned* id) override {
        *id = 0;
        std::string saved;
        // The loop does not stop at a match, so of several saved connections with one name the
        // last listed is dialled.
        for (const auto& [path, name] : Saved())
            if (name == params.szEntryName)
                saved = path;
        if (saved.empty())
            return ERROR_CANNOT_FIND_PHONEBOOK_ENTRY;
        // The two "/" paths name no particular device or object and leave that choice to
        // NetworkManager. Call takes over the floating argument tuple, so it is not released here.
        GVariant* reply = Call(kPath, kService, "ActivateConnection",
                               g_variant_new("(ooo)", saved.c_str(), "/", "/"));
        if (!reply)
            return ERROR_NO_ANSWER;
        const gchar* active = nullptr;
        // The & borrows a pointer into the reply, so the path is copied before the reply is
        // released.
        g_variant_get(reply, "(&o)", &active);
        const std::string activePath = active ? active : "";
        g_variant_unref(reply);
        *id = IdOf(activePath);
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kActivateMs);
        // Asks about every 200 ms, so at most some 450 times in 90 seconds. The steady clock keeps
        // a change of the system time from stretching or cutting the wait.
        while (std::chrono::steady_clock::now() < end) {
            const guint32 state = State(activePath);
            if (state == kActivated)
                return 0;
            // State gives 0 when the property cannot be read, for instance because the active
            // connection's object is gone; that ends the wait like a deactivation.
            if (state == kDeactivated || state == 0)
                return ERROR_NO_CARRIER;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        // The time is up, but the activation is not cancelled; the caller ends it by hanging up
        // the id already handed out.
        return ERROR_NO_ANSWER;
    }

    DWORD HangUp(unsigned id) override {
        // Only numbers given out by IdOf are known here, through Dial or Connections, so a
        // connection another program made can be hung up once it has been listed.
        auto it = m_paths.find(id);
        if (it == m_paths.end())
            return ERROR_INVALID_HANDLE;
        GVariant* reply =
            Call(kPath, kService, "DeactivateConnection", g_variant_new("(o)", it->second.c_str()));
        if (!reply)
            return ERROR_INVALID_PORT_HANDLE;
        g_variant_unref(reply);
        return 0;
    }

    std::vector<Connection> Connections() override {
        std::vector<Connection> out;
        GVariant* list = Property(kPath, kService, "ActiveConnections");
        if (!list)
            return out;
        GVariantIter it;
        g_variant_iter_init(&it, list);
        const gchar* path = nullptr;
        // Each path points into the list, which therefore must not be released until the loop is
        // done.
        while (g_variant_iter_next(&it, "&o", &path)) {
            std::string name;
            if (GVariant* v =
                    Property(path, "org.freedesktop.NetworkManager.Connection.Active", "Id")) {
                name = g_variant_get_string(v, nullptr);
                g_variant_unref(v);
            }
            const guint32 state = State(path);
            // A state other than the two named, including 0 for one that could not be read, counts
            // as still connecting, so RasEnumConnections leaves it out.
            out.push_back({IdOf(path), name,
                           state == kActivated     ? RASCS_Connected
                           : state == kDeactivated ? RASCS_Disconnected
                                                   : RASCS_ConnectDevice});
        }
        g_variant_unref(list);
        return out;
    }

private:
    // The caller owns the reply and must release it.
    GVariant* Call(const std::string& path, const char* iface, const char* method, GVariant* args) {
        if (!m_bus) {
            // No bus call will take the floating arguments, so they are sunk and released here;
            // otherwise they would leak.
            if (args)
                g_variant_unref(g_variant_ref_sink(args));
            return nullptr;
        }
        GError* error = nullptr;
        GVariant* reply =
            g_dbus_connection_call_sync(m_bus, kService, path.c_str(), iface, method, args, nullptr,
                                        G_DBUS_CALL_FLAGS_NONE, kCallMs, nullptr, &error);
        if (error)
            g_error_free(error);
        return reply;
    }
    GVariant* Property(const std::string& path, const char* iface, const char* name) {
        GVariant* reply = Call(path, "org.freedesktop.DBus.Properties", "Get",
                               g_variant_new("(ss)", iface, name));
        if (!reply)
            return nullptr;
        GVariant* value = nullptr;
        // Unwraps the variant that Get returns. The value carries a reference of its own, so it
        // outlives the reply, and the caller releases it.
        g_variant_get(reply, "(v)", &value);
        g_variant_unref(reply);
        return value;
    }
    guint32 State(const std::string& active) {
        GVariant* v = Property(active, "org.freedesktop.NetworkManager.Connection.Active", "State");
        if (!v)
            return 0;
        const guint32 state = g_variant_get_uint32(v);
        g_variant_unref(v);
        return state;
    }
    // Saved connections: object path to name.
    std::vector<std::pair<std::string, std::string>> Saved() {
        std::vector<std::pair<std::string, std::string>> out;
        // This lists only object paths, so each name needs another GetSettings call: ten saved
        // connections cost eleven calls.
        GVariant* reply =
            Call("/org/freedesktop/NetworkManager/Settings",
                 "org.freedesktop.NetworkManager.Settings", "ListConnections", nullptr);
        if (!reply)
            return out;
        GVariantIter* it = nullptr;
        g_variant_get(reply, "(ao)", &it);
        const gchar* path = nullptr;
        while (it && g_variant_iter_next(it, "&o", &path)) {
            GVariant* settings = Call(path, "org.freedesktop.NetworkManager.Settings.Connection",
                                      "GetSettings", nullptr);
            // One connection that cannot be read is left out without losing the rest.
            if (!settings)
                continue;
            // The reply is a tuple whose only member maps section names to settings; the name is
            // "id" in the section "connection".
            GVariant* all = g_variant_get_child_value(settings, 0);
            GVariant* connection = g_variant_lookup_value(all, "connection", nullptr);
            if (connection) {
                const gchar* name = nullptr;
                if (g_variant_lookup(connection, "id", "&s", &name) && name)
                    out.push_back({path, name});
                g_variant_unref(connection);
            }
            g_variant_unref(all);
            g_variant_unref(settings);
        }
        // Unlike the iterator on the stack in Connections, this one was allocated by g_variant_get
        // and must be freed.
        if (it)
            g_variant_iter_free(it);
        g_variant_unref(reply);
        return out;
    }
    // Active connections get small numbers for their handles.
    unsigned IdOf(const std::string& path) {
        // A path seen before keeps its number, so a handle from Dial still matches when
        // Connections is asked again.
        for (const auto& [id, p] : m_paths)
            if (p == path)
                return id;
        m_paths[m_next] = path;
        return m_next++;
    }

    GDBusConnection* m_bus = nullptr;
    // Entries are not removed, even after a hang-up, so a number is not reused for another path.
    std::map<unsigned, std::string> m_paths;
    // Starts at 1 because 0 stands for no connection and becomes a null handle.
    unsigned m_next = 1;
};

} // namespace

std::unique_ptr<Backend> SystemBackend() {
    return std::make_unique<NetworkManagerBackend>();
}

} // namespace pl::ras
