#pragma once
// Fonts asked for by the family names of the original platform, at a pixel
// height, falling back to the nearest family installed here.

#include <QFont>
#include <QString>

namespace quenlith {

// The family of that name when it is installed, else the first installed one
// of its stand-ins (for "MS Sans Serif": Microsoft Sans Serif, Liberation Sans,
// Arial, DejaVu Sans; for "Arial Narrow": Liberation Sans Narrow, Nimbus Sans
// Narrow, DejaVu Sans drawn condensed), else the default sans-serif.
// The pixel height is the character height without internal leading (a
// font's "height -11"), the same whatever family is found.
QFont FontByName(const QString &family, int pixelHeight);

// The installed family that FontByName uses for a family name, and whether it
// is drawn condensed (a stand-in for a narrow face).
struct FontChoice {
    QString family;
    bool condensed = false;
};
FontChoice ChooseFontFamily(const QString &family);

} // namespace quenlith
