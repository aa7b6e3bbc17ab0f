#include "installation_settings.h"

#include <QtGlobal>

namespace quenlith {

InstallationSettings ReadInstallationSettings()
{
    InstallationSettings s;
    // The suite's database file on this machine, unless the installation names another.
    s.database = qEnvironmentVariable("QUENLITH_DATABASE", QStringLiteral("/var/lib/firebird/3.0/data/teravon.fdb"));
    s.user = qEnvironmentVariable("QUENLITH_USER", QStringLiteral("sysdba"));
    s.password = qEnvironmentVariable("QUENLITH_PASSWORD");
    return s;
}

} // namespace quenlith
