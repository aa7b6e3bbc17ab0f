// The plain panel, the captioned panel and the fonts they are drawn in.

#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/fonts.h"
#include "ui/panel.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace quenlith;

namespace {

// The bounding box of the pixels nearer to one colour than to another (the
// text colour against its background, antialiased edges included).
QRect Extent(const QImage &image, QColor ink, QColor paper, const QRect &within)
{
    const auto distance = [](QColor a, QColor b) {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    };
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, ink) < distance(c, paper))
                box |= QRect(x, y, 1, 1);
        }
    return box;
}

} // namespace

class PanelsTest : public QObject {
    Q_OBJECT

private slots:
    void bevels_data()
    {
        QTest::addColumn<int>("inner");
        QTest::newRow("raised only") << int(BevelCut::None);
        QTest::newRow("lowered inside raised") << int(BevelCut::Lowered);
    }

    // Raised outside: light top-left, dark bottom-right; a lowered inner
    // bevel reverses the shades one pixel further in.
    void bevels()
    {
        QFETCH(int, inner);
        TPanel panel;
        panel.resize(337, 41);
        panel.setBevelInner(BevelCut(inner));
        const QImage image = panel.grab().toImage();
        const QRgb light = panel.palette().color(QPalette::Light).rgb();
        const QRgb dark = panel.palette().color(QPalette::Dark).rgb();
        const QRgb face = panel.palette().color(QPalette::Window).rgb();

        QCOMPARE(image.pixel(0, 0), light);
        QCOMPARE(image.pixel(336, 40), dark);
        QCOMPARE(image.pixel(168, 0), light);
        QCOMPARE(image.pixel(168, 40), dark);
        if (BevelCut(inner) == BevelCut::Lowered) {
            QCOMPARE(image.pixel(1, 1), dark);
            QCOMPARE(image.pixel(335, 39), light);
            QCOMPARE(image.pixel(2, 2), face);
        } else {
            QCOMPARE(image.pixel(1, 1), face);
            QCOMPARE(image.pixel(335, 39), face);
        }
    }

    // The caption is centred, in its own font and colour, which the
    // panel's controls do not take over.
    void captionCentredInItsOwnColour()
    {
        TPanel panel;
        panel.resize(337, 41);
        auto *label = new QLabel(QStringLiteral("x"), &panel);
        const QFont labelFont = label->font();
        const QColor navy(0, 0, 128);
        panel.setCaptionFont(FontByName(QStringLiteral("MS Sans Serif"), 13));
        panel.setCaptionColor(navy);
        panel.setCaption(QStringLiteral("Generando informe. espere un momento..."));
        label->hide();

        const QImage image = panel.grab().toImage();
        const QRect text = Extent(image, navy, panel.palette().color(QPalette::Window), image.rect().adjusted(2, 2, -2, -2));
        QVERIFY(text.width() > 150);
        QVERIFY(qAbs(text.center().x() - 168) <= 2);
        QVERIFY(qAbs(text.center().y() - 20) <= 3);
        QCOMPARE(label->font(), labelFont);
        QCOMPARE(label->palette().color(QPalette::WindowText), panel.palette().color(QPalette::WindowText));
    }

    // Clicking a panel leaves the focus where it was.
    void panelsTakeNoFocus()
    {
        QWidget window;
        window.resize(400, 300);
        auto *edit = new QLineEdit(&window);
        auto *panel = new TPanel(&window);
        panel->setGeometry(0, 40, 200, 50);
        auto *adv = new TAdvPanel(&window);
        adv->setGeometry(0, 100, 305, 169);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        QTest::mouseClick(panel, Qt::LeftButton);
        QTest::mouseClick(adv, Qt::LeftButton, {}, QPoint(50, 8));
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // 305 x 169: the filling control at 1,19 303 x 131 and the bottom one at
    // 1,150 303 x 18; resizing keeps the bottom one at the edge.
    void clientAreaLayout()
    {
        TAdvPanel panel;
        panel.setCaption(QStringLiteral("Tarifas"));
        auto *grid = new QWidget;
        auto *navigator = new QWidget;
        panel.SetClientControl(grid);
        panel.AddBottomControl(navigator, 18);
        panel.setGeometry(8, 16, 305, 169);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));

        QCOMPARE(grid->parentWidget(), &panel);
        QCOMPARE(grid->geometry(), QRect(1, 19, 303, 131));
        QCOMPARE(navigator->geometry(), QRect(1, 150, 303, 18));

        panel.resize(400, 250);
        QTRY_COMPARE(navigator->geometry(), QRect(1, 231, 398, 18));
        QCOMPARE(grid->geometry(), QRect(1, 19, 398, 212));
    }

    // The caption bar: 18 pixels of plain highlight colour across the top
    // inside the border, the caption in highlight-text colour.
    void captionBar()
    {
        TAdvPanel panel;
        panel.resize(305, 169);
        panel.setCaption(QStringLiteral("Tarifas previstas"));
        const QImage image = panel.grab().toImage();
        const QRgb highlight = panel.palette().color(QPalette::Active, QPalette::Highlight).rgb();
        const QRgb highlightText = panel.palette().color(QPalette::Active, QPalette::HighlightedText).rgb();

        QCOMPARE(image.pixel(1, 1), highlight);
        QCOMPARE(image.pixel(303, 18), highlight);
        QCOMPARE(image.pixel(303, 1), highlight);
        QVERIFY(image.pixel(150, 19) != highlight);
        QVERIFY(image.pixel(0, 10) != highlight);
        QVERIFY(image.pixel(150, 0) != highlight);
        const QRect text = Extent(image, QColor(highlightText), QColor(highlight), QRect(1, 1, 303, 18));
        QVERIFY(text.width() > 40);
        QVERIFY(text.top() >= 2 && text.bottom() <= 17);
        QVERIFY(text.left() < 20);
        // No gradient: the bar is one colour wherever the caption is not.
        QCOMPARE(image.pixel(280, 9), highlight);
    }

    void fonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::newRow("MS Sans Serif 8") << "MS Sans Serif" << 11;
        QTest::newRow("MS Sans Serif 10") << "MS Sans Serif" << 13;
        QTest::newRow("Arial Narrow 8") << "Arial Narrow" << 11;
        QTest::newRow("unknown family") << "No Such Family 123" << 11;
    }

    // Whatever family is asked for, an installed one is drawn, at the
    // height asked for.
    void fonts()
    {
        QFETCH(QString, family);
        QFETCH(int, pixels);
        const QFont font = FontByName(family, pixels);
        QCOMPARE(font.pixelSize(), pixels);
        QVERIFY(QFontDatabase::hasFamily(ChooseFontFamily(family).family));
        QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    }

    // The narrow face stays narrower than the plain one.
    void narrowIsNarrower()
    {
        const QString text = QStringLiteral("Esc: Cancelar");
        const int narrow = QFontMetrics(FontByName(QStringLiteral("Arial Narrow"), 11)).horizontalAdvance(text);
        const int plain = QFontMetrics(FontByName(QStringLiteral("MS Sans Serif"), 11)).horizontalAdvance(text);
        QVERIFY2(narrow * 10 <= plain * 9, qPrintable(QStringLiteral("%1 vs %2").arg(narrow).arg(plain)));
    }
};

QUENLITH_TEST_MAIN(PanelsTest)
#include "tst_panels.moc"
