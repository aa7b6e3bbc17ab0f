// Reporting one database error: the error log, the abort answer, the Spanish
// text where the message is recognised, the beep and the error box.

#include "error_log.h"
#include "message_translation.h"
#include "quenlithfrm.h"

#include "os/paths.h"
#include "ui/application.h"
#include "ui/message_boxes.h"
#include "ui/panel.h"

namespace quenlith {

namespace {

// Each required field of the current row that has no value: its name and ", ".
QString EmptyRequiredFields(const TClientDataSet *data)
{
    QString list;
    for (int i = 0; i < data->FieldCount(); ++i) {
        const TField *field = data->Fields(i);
        if (field->Required && field->IsNull())
            list += field->FieldName + QStringLiteral(", ");
    }
    return list;
}

// Each field of the dataset's current index: its name and a blank.
QString IndexFields(const TClientDataSet *data)
{
    QString list;
    for (int i = 0; i < data->FieldCount(); ++i)
        if (data->IsIndexField(data->Fields(i)))
            list += data->Fields(i)->FieldName + u' ';
    return list;
}

} // namespace

void Tfquenlith::ManejarError(QObject *Sender, TClientDataSet *DataSet, EDatabaseError &E, TUpdateKind,
                              TResolverResponse &Response)
{
    const QString mensaje = E.Message();
    if (mensaje == QLatin1String("Connection Closed Gracefully."))
        return;
    AppendErrorRecord(NativePath(diraplicacion() + QStringLiteral("\\ERRORES.TXT")), Tusua->text(), mensaje);
    Response = rrAbort;
    QString texto;
    if (Sender) {
        texto = TranslateProviderMessage(mensaje, [Sender] {
            const auto *proveedor = qobject_cast<const TDataSetProvider *>(Sender);
            const QString nombre = proveedor && proveedor->DataSet() ? proveedor->DataSet()->objectName() : QString();
            return nombre.mid(1); // the source dataset's name without its kind letter
        });
    } else {
        mostrar_advertencia(DataSet->objectName() + QStringLiteral(": ") + mensaje);
        texto = TranslateClientMessage(mensaje, EmptyRequiredFields(DataSet), IndexFields(DataSet));
    }
    TApplication::Instance()->Beep();
    ErrorBox(texto);
}

void Tfquenlith::mostrar_advertencia(const QString &texto)
{
    TApplication::Instance()->Beep();
    Panel5->setCaption(texto);
}

} // namespace quenlith
