#include "variant.h"

namespace quenlith {

QString variantDebugText(const Variant &v)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(std::int64_t i) const { return QString::number(i); }
        QString operator()(Fixed4 f) const { return fixedToText(f); }
        QString operator()(const QDate &d) const { return d.toString(Qt::ISODate); }
        QString operator()(const QDateTime &t) const { return t.toString(Qt::ISODate); }
        QString operator()(const QString &s) const { return s; }
    };
    return std::visit(Visitor{}, v);
}

} // namespace quenlith
