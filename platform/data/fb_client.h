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

// The process ends itself on SIGINT and SIGTERM (os/stop_signals.h): the
// client library, which handles both once loaded, still shuts its connections
// down on them, but no longer ends the process itself with status 0.
void EndProcessOnSignalsItself();

// Shuts down every connection of every client library loaded so far, as the
// library itself does when told of SIGINT: whatever a connection is doing is
// cancelled and its open transactions are rolled back, so that nothing more
// is stored. For a program that has been told to stop; callable from any thread.
void StopFirebirdClients();

} // namespace quenlith
