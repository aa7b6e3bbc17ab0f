// The program entry: the application with its title, the one window, the
// message loop. The process ends with code 0 however the window was closed,
// and with 128 + the signal's number when a signal stopped it.

#include "quenlithfrm.h"

#include "data/fb_client.h"
#include "os/command_line.h"
#include "os/regional_formats.h"
#include "os/stop_signals.h"
#include "ui/application.h"
#include "ui/main_form.h"

#include <QPointer>

int main(int argc, char **argv)
{
    // Told to stop (a kill, Ctrl+C, the session's end), the program cancels
    // and rolls back whatever the database is doing for it, drops what was
    // not saved, and ends; within two seconds in any case, even while it waits
    // for a server to answer. Set up before the client library is ever loaded.
    quenlith::WatchStopSignals(
        [](int signal) {
            quenlith::StopFirebirdClients();
            quenlith::TApplication::RequestStop(quenlith::StoppedBySignalStatus(signal));
        },
        std::chrono::seconds(2));
    quenlith::EndProcessOnSignalsItself();
    quenlith::InitRegionalFormats();
    // The parameters are the program's own, whatever they look like: the
    // application object is given the program's name only, so that it reads
    // none of them as an option of its own (-platform, -style, -session, ...).
    const QStringList arguments = quenlith::ArgumentsAsGiven(argc, argv);
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    quenlith::TApplication app(qtArgc, qtArgv);
    app.setTitle(QStringLiteral("Quenlith"));
    QPointer<quenlith::Tfquenlith> fquenlith = new quenlith::Tfquenlith; // freed when it closes
    fquenlith->arguments = arguments;
    fquenlith->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the desktop at every start, shown and activated.
    quenlith::ShowMainForm(fquenlith);
    const int status = app.Run();
    if (!app.Stopping())
        return 0;
    delete fquenlith; // not closed: nothing is saved, pending changes are dropped
    return status;
}
