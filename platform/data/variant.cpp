/*
 * Converts a row value to a whole number when it has no fraction, and renders any value as text
 * for messages. Both functions choose their result by the alternative that the variant holds.
 */
#include "variant.h"

#include <QLocale>
#include <cmath>

namespace quenlith {

std::optional<std::int64_t> VariantAsWhole(const Variant &value)
{
    if (auto i = std::get_if<std::int64_t>(&value))
        return *i;
    // A fixed-point value counts as whole only when its units are an exact multiple of the scale:
    // units of 3 * kScale give 3. Any remainder is a fraction, and the value then falls through to
    // nothing.
    if (auto f = std::get_if<Fixed4>(&value); f && f->units % Fixed4::kScale == 0)
        return f->units / Fixed4::kScale;
    // Below 2^63 in magnitude: every such double with no fraction is a 64-bit integer.
    if (auto d = std::get_if<double>(&value); d && std::trunc(*d) == *d && std::fabs(*d) < 0x1p63)
        return static_cast<std::int64_t>(*d);
    if (auto s = std::get_if<QString>(&value)) {
        bool ok = false;
        // The text is trimmed of blanks first, so " 42 " gives 42. Text with a fraction or one
        // past the 64-bit range fails to parse and gives nothing.
        const qlonglong i = s->trimmed().toLongLong(&ok);
        if (ok)
            return i;
    }
    return std::nullopt;
}

QString VariantDebugText(const Variant &v)
{
    struct Visitor {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(std::int64_t i) const { return QString::number(i); }
        QString operator()(Fixed4 f) const { return FixedToText(f); }
        QString operator()(const QDate &d) const { return d.toString(Qt::ISODate); }
        QString operator()(const QDateTime &t) const { return t.toString(Qt::ISODate); }
        QString operator()(const QString &s) const { return s; }
        // Passing FloatingPointShortest as the precision gives the fewest digits that read back as
        // the same double.
        QString operator()(double d) const { return QString::number(d, 'g', QLocale::FloatingPointShortest); }
    };
    return std::visit(Visitor{}, v);
}

} // namespace quenlith
