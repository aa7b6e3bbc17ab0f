// The posting run: save an open "Tarifas" panel, open the posting procedure for
// the date range, say so when nothing was posted, and close the window.

#include "quenlithfrm.h"

#include "data/date_literal.h"
#include "ui/adv_panel.h"
#include "ui/message_boxes.h"
#include "ui/panel.h"
#include "ui/repaint_now.h"

namespace quenlith {

namespace {
QString PostingCommand(bool niif, const QDate &from, const QDate &to)
{
    const QString prefix = niif ? QStringLiteral("select * from contado_rosquel_niif(")
                                : QStringLiteral("select * from contado_rosquel(");
    return prefix + DateLiteral(from) + QStringLiteral(", ") + DateLiteral(to) + QStringLiteral(")");
}
} // namespace

void Tfquenlith::SpeedButton3Click()
{
    if (AdvPanel1->isVisible()) {
        AdvPanel1->setVisible(false);
        CAjuste->ApplyUpdates(-1);
    }
    Panel5->setCaption(QStringLiteral("Generando informe. espere un momento..."));
    Panel5->setVisible(true);
    RepaintNow(this);
    const QString command = PostingCommand(ckniif->isChecked(), EFecIni->Date(), EFecFin->Date());
    CRepArticulos->Close();
    CRepArticulos->CommandText = command;
    CRepArticulos->Open(); // the posting procedure posts here
    Panel5->setVisible(false);
    RepaintNow(this);
    if (CRepArticulos->IsEmpty())
        ShowMessage(QStringLiteral("No se pudo contabilizar las facturas."));
    CRepArticulos->Close();
    close();
}

} // namespace quenlith
