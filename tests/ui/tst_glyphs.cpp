// The two glyphs the program draws.

#include "support/ui/test_main.h"
#include "ui/glyphs.h"

#include <QTest>

#include <functional>

using namespace quenlith;

namespace {

int CountPixels(const QImage &image, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

bool Greenish(QColor c)
{
    return c.green() > c.red() + 50 && c.green() > c.blue() + 50;
}

bool Reddish(QColor c)
{
    return c.red() > c.green() + 60 && c.red() > c.blue() + 60;
}

} // namespace

class GlyphsTest : public QObject {
    Q_OBJECT

private slots:
    void glyphs_data()
    {
        QTest::addColumn<QImage>("glyph");
        QTest::addColumn<bool>("green");
        QTest::newRow("Ejecutar") << GlyphEjecutar() << true;
        QTest::newRow("Cancelar") << GlyphCancelar() << false;
    }

    // 46 x 32, 24 bits, on a light grey whose colour is the lower-left pixel
    // (drawn transparent by the button) and runs round the whole rim, so the
    // drawing stands free on the button face.
    void glyphs()
    {
        QFETCH(QImage, glyph);
        QFETCH(bool, green);

        QCOMPARE(glyph.size(), QSize(46, 32));
        QCOMPARE(glyph.format(), QImage::Format_RGB888);
        QCOMPARE(glyph.depth(), 24);

        const QColor background = glyph.pixelColor(0, 31);
        QCOMPARE(background, GlyphBackground());
        QCOMPARE(background.red(), background.green());
        QCOMPARE(background.green(), background.blue());
        QVERIFY2(background.red() >= 192, "the background is a light grey");
        for (int x = 0; x < 46; ++x) {
            QCOMPARE(glyph.pixelColor(x, 0), background);
            QCOMPARE(glyph.pixelColor(x, 31), background);
        }
        for (int y = 0; y < 32; ++y) {
            QCOMPARE(glyph.pixelColor(0, y), background);
            QCOMPARE(glyph.pixelColor(45, y), background);
        }

        // The drawing is of its colour and of no other: green arrows, red cross.
        const int greens = CountPixels(glyph, Greenish);
        const int reds = CountPixels(glyph, Reddish);
        QVERIFY2((green ? greens : reds) >= 120, "the drawing covers a good part of the glyph");
        QCOMPARE(green ? reds : greens, 0);
        // Antialiased: edge pixels between the drawing and the background.
        const int blended = CountPixels(glyph, [&](QColor c) {
            return c != background && std::abs(c.red() - c.green()) < 100 && c.lightness() > 150;
        });
        QVERIFY(blended > 10);
    }

    // The arrows chase each other: turned half a turn about the centre, the
    // glyph falls nearly onto itself, but not when mirrored (both point the
    // same way round). The cross is symmetric left to right.
    void shapes()
    {
        const auto mismatch = [](const QImage &a, const QImage &b) {
            int count = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x)
                    count += Greenish(a.pixelColor(x, y)) != Greenish(b.pixelColor(x, y)) ||
                                     Reddish(a.pixelColor(x, y)) != Reddish(b.pixelColor(x, y))
                                 ? 1
                                 : 0;
            return count;
        };
        const QImage arrows = GlyphEjecutar();
        const QImage turned = arrows.mirrored(true, true);
        QVERIFY2(mismatch(arrows, turned) < 30, "two alike arrows, half a turn apart");
        QVERIFY2(mismatch(arrows, arrows.mirrored(true, false)) > 50, "both arrows turn the same way");
        // The middle of the circle is empty.
        QCOMPARE(arrows.pixelColor(23, 16), GlyphBackground());

        const QImage cross = GlyphCancelar();
        QVERIFY(mismatch(cross, cross.mirrored(true, false)) < 30);
        QVERIFY(Reddish(cross.pixelColor(23, 16)));
    }
};

QUENLITH_TEST_MAIN(GlyphsTest)
#include "tst_glyphs.moc"
