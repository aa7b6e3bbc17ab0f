#include "fb_client.h"

#include "db_errors.h"
#include "fb_handles.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace quenlith {

namespace {
constexpr const char *kEntryName = "fb_get_master_interface";

std::mutex loadMutex;
std::map<QString, Firebird::IMaster *> loadedClients;

// Shuts down every connection of every loaded library: work under way is
// cancelled, open transactions are rolled back, databases are closed.
void ShutDownConnections(unsigned timeoutMs, int reason)
{
    for (const auto &[name, master] : loadedClients) {
        FbQuietStatus status(master);
        FbProvider dispatcher(master, master->getDispatcher());
        dispatcher->shutdown(status.get(), timeoutMs, reason);
    }
}

// At the end of the process the engines and the network client stop their
// threads and close their databases in order, before the runtime goes away.
void ShutDownClients()
{
    std::lock_guard lock(loadMutex);
    ShutDownConnections(5000, fb_shutrsn_app_stopped);
    loadedClients.clear();
}

std::atomic<bool> endsItselfOnSignals = false;

// Once loaded, the library handles SIGINT and SIGTERM itself: it shuts every
// connection down and then ends the process at once with status 0, from a
// thread of its own. Failing the last step of that shutdown keeps it from
// ending a process that ends itself on those signals.
int OnLibraryShutdown(const int reason, const int mask, void *)
{
    return endsItselfOnSignals && reason == fb_shutrsn_signal && mask == fb_shut_finish ? 1 : 0;
}

void AskToBeToldOfShutdown(void *library)
{
    using Callback = int (*)(const int reason, const int mask, void *arg);
    using Register = ISC_STATUS (*)(ISC_STATUS *, Callback, const int mask, void *arg);
    if (auto registerCallback = reinterpret_cast<Register>(dlsym(library, "fb_shutdown_callback"))) {
        ISC_STATUS status[20] = {};
        registerCallback(status, OnLibraryShutdown, fb_shut_finish, nullptr);
    }
}
} // namespace

void EndProcessOnSignalsItself() { endsItselfOnSignals = true; }

void StopFirebirdClients()
{
    std::lock_guard lock(loadMutex);
    ShutDownConnections(3000, fb_shutrsn_signal);
}

Firebird::IMaster *LoadFirebirdClient(const QString &libraryName)
{
    std::lock_guard lock(loadMutex);
    if (auto it = loadedClients.find(libraryName); it != loadedClients.end())
        return it->second;

    // A library name without a slash is looked up on the library path only.
    void *handle = dlopen(libraryName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw EDatabaseError(QStringLiteral("Unable to Load ") + libraryName);
    using Entry = Firebird::IMaster *(*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kEntryName));
    if (!entry) {
        dlclose(handle);
        throw EDatabaseError(QStringLiteral("Unable to Find Procedure ") + QLatin1String(kEntryName));
    }
    Firebird::IMaster *master = entry();
    AskToBeToldOfShutdown(handle);
    // The library stays loaded for the life of the process: its engine threads
    // and plugins must not lose their code under them.
    if (loadedClients.empty())
        std::atexit(ShutDownClients);
    loadedClients.emplace(libraryName, master);
    return master;
}

} // namespace quenlith
