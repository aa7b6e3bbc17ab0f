#include "fb_client.h"

#include "db_errors.h"

#include <dlfcn.h>
#include <map>
#include <mutex>

namespace quenlith {

namespace {
constexpr const char *kEntryName = "fb_get_master_interface";
}

Firebird::IMaster *LoadFirebirdClient(const QString &libraryName)
{
    static std::mutex mutex;
    static std::map<QString, Firebird::IMaster *> loaded;
    std::lock_guard lock(mutex);
    if (auto it = loaded.find(libraryName); it != loaded.end())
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
    loaded.emplace(libraryName, master);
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
