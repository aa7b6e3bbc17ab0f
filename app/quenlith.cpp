// The program entry: the application with its title, the one window, the
// message loop. The process ends with code 0 however the window was closed.

#include "quenlithfrm.h"

#include "os/regional_formats.h"
#include "ui/application.h"
#include "ui/main_form.h"

int main(int argc, char **argv)
{
    quenlith::InitRegionalFormats();
    quenlith::TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Quenlith"));
    auto *fquenlith = new quenlith::Tfquenlith; // freed when it closes
    fquenlith->setAttribute(Qt::WA_DeleteOnClose);
    // Centred on the desktop at every start, shown and activated.
    quenlith::ShowMainForm(fquenlith);
    app.exec();
    return 0;
}
