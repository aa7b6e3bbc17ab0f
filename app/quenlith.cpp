// The program entry: the application with its title, the one window, the
// message loop. The process ends with code 0 however the window was closed.

#include "quenlithfrm.h"

#include "os/command_line.h"
#include "os/regional_formats.h"
#include "ui/application.h"

#include <QScreen>

int main(int argc, char **argv)
{
    quenlith::InitRegionalFormats();
    // The parameters are the program's own, whatever they look like: the
    // application object is given the program's name only, so that it reads
    // none of them as an option of its own (-platform, -style, -session, ...).
    const QStringList arguments = quenlith::ArgumentsAsGiven(argc, argv);
    int qtArgc = 1;
    char *qtArgv[] = {argv[0], nullptr};
    quenlith::TApplication app(qtArgc, qtArgv);
    app.setTitle(QStringLiteral("Quenlith"));
    auto *fquenlith = new quenlith::Tfquenlith; // freed when it closes
    fquenlith->Argumentos = arguments;
    fquenlith->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the desktop at every start.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = fquenlith->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        fquenlith->move(frame.topLeft());
    }
    fquenlith->show();
    app.exec();
    return 0;
}
