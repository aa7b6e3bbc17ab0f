/*
 * Each function checks a fixed slice of the message against known English texts and returns the
 * Spanish replacement, or the message unchanged when nothing matches.
 */
#include "message_translation.h"

namespace quenlith {

QString TranslateProviderMessage(const QString &message, const std::function<QString()> &tableLabel)
{
    // mid(18, 20) starts at index 18, the 19th character, and takes up to 20 characters; a shorter
    // message gives a shorter key that matches neither text.
    const QString key = message.mid(18, 20); // characters 19 to 38
    if (key == QLatin1String("violation of PRIMARY"))
        return QStringLiteral("Ya existe el registro en la tabla ") + tableLabel();
    if (key == QLatin1String("violation of FOREIGN"))
        return QStringLiteral("Está borrando o insertando un registro en la tabla ") + tableLabel() +
               QStringLiteral(" que tiene una relación con otra tabla.");
    return message;
}

QString TranslateClientMessage(const QString &message, const QString &requiredFields, const QString &indexFields)
{
    QString text = message;
    const QString head = message.left(30);
    // This test is separate from the chain below; a head starting with "Cannot" cannot start with
    // "Fie" or "key", so its text is never replaced.
    if (head == QLatin1String("Cannot delete master record wi"))
        text = QStringLiteral("Error. Borre antes los detalles dependientes del registro.");
    // For example, with requiredFields "AJCI_ID, " the result is "Los campos AJCI_ID,  son
    // obligatorios.", keeping the trailing separator.
    if (head.startsWith(QLatin1String("Fie")))
        text = QStringLiteral("Los campos ") + requiredFields + QStringLiteral(" son obligatorios.");
    else if (head.startsWith(QLatin1String("key")))
        text = QStringLiteral("Ya existe un registro con el mismo ") + indexFields;
    return text;
}

} // namespace quenlith
