#pragma once
// The Firebird client library, loaded at connect time by name.

#include <firebird/Interface.h>
#include <QString>

namespace quenlith {

// Loads `libraryName` (once per process; it stays loaded) and returns its master
// interface. Raises EDatabaseError "Unable to Load <name>" when the library
// cannot be loaded, "Unable to Find Procedure fb_get_master_interface" when it
// lacks the entry function.
Firebird::IMaster *LoadFirebirdClient(const QString &libraryName);

// The server's or client's error text of a failed call, lines joined with CR LF.
QString FirebirdStatusText(Firebird::IMaster *master, const Firebird::IStatus *status);

} // namespace quenlith
