#include "message_translation.h"

namespace quenlith {

QString TraducirMensajeProveedor(const QString &mensaje, const std::function<QString()> &tableLabel)
{
    const QString clave = mensaje.mid(18, 20); // characters 19 to 38
    if (clave == QLatin1String("violation of PRIMARY"))
        return QStringLiteral("Ya existe el registro en la tabla ") + tableLabel();
    if (clave == QLatin1String("violation of FOREIGN"))
        return QStringLiteral("Está borrando o insertando un registro en la tabla ") + tableLabel() +
               QStringLiteral(" que tiene una relación con otra tabla.");
    return mensaje;
}

QString TraducirMensajeCliente(const QString &mensaje, const QString &camposObligatorios, const QString &camposIndice)
{
    QString texto = mensaje;
    const QString cabeza = mensaje.left(30);
    if (cabeza == QLatin1String("Cannot delete master record wi"))
        texto = QStringLiteral("Error. Borre antes los detalles dependientes del registro.");
    if (cabeza.startsWith(QLatin1String("Fie")))
        texto = QStringLiteral("Los campos ") + camposObligatorios + QStringLiteral(" son obligatorios.");
    else if (cabeza.startsWith(QLatin1String("key")))
        texto = QStringLiteral("Ya existe un registro con el mismo ") + camposIndice;
    return texto;
}

} // namespace quenlith
