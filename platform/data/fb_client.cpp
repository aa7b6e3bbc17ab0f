#include "fb_client.h"

#include "db_errors.h"

#include <cstdlib>
#include <dlfcn.h>
#include <map>
#include <mutex>

namespace quenlith {

namespace {
constexpr const char *kEntryName = "fb_get_master_interface";

std::mutex loadMutex;
std::map<QString, Firebird::IMaster *> loadedClients;

// At the end of the process the engines and the network client stop their
// threads and close their databases in order, before the runtime goes away.
void shutDownClients()
{
    std::lock_guard lock(loadMutex);
    for (const auto &[name, master] : loadedClients) {
        Firebird::IStatus *status = master->getStatus();
        Firebird::CheckStatusWrapper wrapper(status);
        Firebird::IProvider *dispatcher = master->getDispatcher();
        dispatcher->shutdown(&wrapper, 5000, fb_shutrsn_app_stopped);
        dispatcher->release();
        status->dispose();
    }
    loadedClients.clear();
}
} // namespace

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
    // The library stays loaded for the life of the process: its engine threads
    // and plugins must not lose their code under them.
    if (loadedClients.empty())
        std::atexit(shutDownClients);
    loadedClients.emplace(libraryName, master);
    return master;
}

QString FirebirdStatusText(Firebird::IMaster *master, const Firebird::IStatus *status)
{
    char buffer[4096];
    master->getUtilInterface()->formatStatus(buffer, sizeof buffer,
                                             const_cast<Firebird::IStatus *>(status));
    QString text = QString::fromLocal8Bit(buffer).trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

} // namespace quenlith
