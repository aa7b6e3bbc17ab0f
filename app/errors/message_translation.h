#pragma once
// The Spanish texts that replace the database messages the program recognises.

#include <QString>
#include <functional>

namespace quenlith {

// A provider's error: a key violation named at character 19 (after "SQL Server
// Error: "). `tableLabel` is asked only when one of the two texts is used.
QString TranslateProviderMessage(const QString &message, const std::function<QString()> &tableLabel);

// A client dataset's error: a delete blocked by detail rows, missing required
// fields, a duplicate key. The lists end with their separators.
QString TranslateClientMessage(const QString &message, const QString &requiredFields, const QString &indexFields);

} // namespace quenlith
