#include "ui/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <initializer_list>

namespace quenlith {

namespace {

// A family to try in place of a missing one; condensed asks for it to be drawn narrowed.
struct StandIn {
    const char16_t *family;
    bool condensed;
};

struct Fallbacks {
    const char16_t *asked;
    std::initializer_list<StandIn> standIns;
};

const Fallbacks kFallbacks[] = {
    {u"MS Sans Serif",
     {{u"Microsoft Sans Serif", false},
      {u"Liberation Sans", false},
      {u"Arial", false},
      {u"DejaVu Sans", false},
      {u"FreeSans", false}}},
    {u"Arial Narrow",
     {{u"Liberation Sans Narrow", false},
      {u"Nimbus Sans Narrow", false},
      {u"DejaVu Sans", true},
      {u"Liberation Sans", true},
      {u"Arial", true}}},
    {u"Arial",
     {{u"Liberation Sans", false}, {u"Nimbus Sans", false}, {u"DejaVu Sans", false}}},
};

bool Installed(const QString &family)
{
    return QFontDatabase::hasFamily(family);
}

} // namespace

FontChoice ChooseFontFamily(const QString &family)
{
    if (Installed(family))
        return {family, false};
    for (const auto &entry : kFallbacks) {
        if (family.compare(QString::fromUtf16(entry.asked), Qt::CaseInsensitive) != 0)
            continue;
        for (const auto &standIn : entry.standIns) {
            const QString name = QString::fromUtf16(standIn.family);
            if (Installed(name))
                return {name, standIn.condensed};
        }
    }
    // QFontInfo reports the family Qt actually resolves for the hint, so the choice names an
    // installed face.
    QFont sans;
    sans.setStyleHint(QFont::SansSerif);
    return {QFontInfo(sans).family(), false};
}

QFont FontByName(const QString &family, int pixelHeight)
{
    const FontChoice choice = ChooseFontFamily(family);
    QFont font(choice.family);
    font.setPixelSize(pixelHeight);
    font.setStyleHint(QFont::SansSerif);
    if (choice.condensed)
        font.setStretch(QFont::Condensed);
    return font;
}

} // namespace quenlith
