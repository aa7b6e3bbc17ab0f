// The speed button: no focus, disabled means deaf and grey, glyph above the
// caption with its background colour drawn transparent, flat until pressed or
// pointed at.

#include "os/exceptions.h"
#include "support/ui/modal_box_answerer.h"
#include "support/ui/test_main.h"
#include "ui/glyphs.h"
#include "ui/speed_button.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace quenlith;

namespace {

const QColor kFace(0xc8, 0xdc, 0xff); // the window colour behind the button

bool Greenish(QColor c)
{
    return c.green() > c.red() + 50 && c.green() > c.blue() + 50;
}

int Count(const QImage &image, const QRect &area, const std::function<bool(QColor)> &test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// A window with an edit box before and after a speed button, as on the form.
struct Form {
    QWidget window;
    QLineEdit *before;
    TSpeedButton *button;
    QLineEdit *after;

    Form()
    {
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, kFace);
        palette.setColor(QPalette::Button, kFace);
        window.setPalette(palette);
        window.resize(300, 80);
        before = new QLineEdit(&window);
        before->setGeometry(5, 5, 80, 21);
        button = new TSpeedButton(&window);
        button->setGeometry(100, 1, 65, 50);
        button->setText(QStringLiteral("F2: Ejecutar"));
        button->setGlyph(GlyphEjecutar());
        after = new QLineEdit(&window);
        after->setGeometry(180, 5, 80, 21);
        window.show();
        window.activateWindow();
    }

    QImage Picture() { return window.grab().toImage().copy(button->geometry()); }
};

} // namespace

class SpeedButtonTest : public QObject {
    Q_OBJECT

private slots:
    // Clicking it runs its click and leaves the focus where it was; Tab passes it by.
    void takesNoFocus()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.before->setFocus();
        QSignalSpy clicked(form.button, &QAbstractButton::clicked);

        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(QApplication::focusWidget(), form.before);
        QCOMPARE(form.button->focusPolicy(), Qt::NoFocus);

        QTest::keyClick(form.before, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.after);
    }

    void disabledIgnoresClicks()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.button->setEnabled(false);
        QSignalSpy clicked(form.button, &QAbstractButton::clicked);
        QTest::mouseClick(form.button, Qt::LeftButton);
        QTest::mouseDClick(form.button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 0);

        form.button->setEnabled(true);
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);
    }

    // The glyph's background colour never reaches the screen: the window
    // shows through it. The drawing sits above the caption.
    void glyphBackgroundIsTransparent()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        const QImage picture = form.Picture();
        const QRect all = picture.rect();

        QCOMPARE(Count(picture, all, [](QColor c) { return c == GlyphBackground(); }), 0);
        QVERIFY(Count(picture, all, Greenish) >= 120);
        // Glyph centred horizontally (46 wide in 65: x 10..55) on the window colour.
        QCOMPARE(picture.pixelColor(12, 5), kFace);
        QCOMPARE(picture.pixelColor(32, 17), kFace); // the middle of the circle

        // Every green pixel lies above every caption pixel.
        int lowestGreen = -1;
        int highestText = picture.height();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                if (Greenish(c))
                    lowestGreen = y;
                else if (c.lightness() < 80 && highestText == picture.height())
                    highestText = y;
            }
        QVERIFY(lowestGreen >= 0);
        QVERIFY(highestText > lowestGreen);
        QVERIFY(highestText < picture.height() - 4);
    }

    // Disabled: the glyph loses its colour and the caption is engraved grey.
    void disabledIsGreyed()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        form.button->setEnabled(false);
        const QImage picture = form.Picture();
        const QRect all = picture.rect();
        const QRgb dark = form.button->palette().color(QPalette::Active, QPalette::Dark).rgb();
        const QRgb text = form.button->palette().color(QPalette::Active, QPalette::ButtonText).rgb();

        QCOMPARE(Count(picture, all, Greenish), 0);
        QCOMPARE(Count(picture, all, [&](QColor c) { return c.rgb() == text; }), 0);
        QVERIFY(Count(picture, QRect(0, 0, 65, 34), [&](QColor c) { return c.rgb() == dark; }) > 50);
        const auto grey = [](QColor c) {
            return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) < 12 &&
                   c.lightness() < 190;
        };
        QVERIFY(Count(picture, QRect(0, 34, 65, 16), grey) > 20);
    }

    // Flat: no frame at rest; raised while the mouse is over it, sunk while
    // the mouse button is down on it.
    void flatFrame()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        const QRgb light = form.button->palette().color(QPalette::Light).rgb();
        const QRgb dark = form.button->palette().color(QPalette::Dark).rgb();
        const QRgb face = kFace.rgb();
        QVERIFY(form.button->Flat());

        QImage picture = form.Picture();
        QCOMPARE(picture.pixel(0, 0), face);
        QCOMPARE(picture.pixel(64, 49), face);

        // Pointed at: raised.
        QTest::mouseMove(form.button, QPoint(30, 25));
        QTRY_COMPARE(form.Picture().pixel(0, 0), light);
        QCOMPARE(form.Picture().pixel(64, 49), dark);

        QTest::mousePress(form.button, Qt::LeftButton, {}, QPoint(30, 25));
        picture = form.Picture();
        QCOMPARE(picture.pixel(0, 0), dark);
        QCOMPARE(picture.pixel(64, 49), light);

        QTest::mouseRelease(form.button, Qt::LeftButton, {}, QPoint(30, 25));
        QTest::mouseMove(&form.window, QPoint(290, 70));
        QTRY_COMPARE(form.Picture().pixel(0, 0), face);
    }

    // OnClick runs on a click of an enabled button only; what it throws is
    // shown in the default exception box and the button goes on working.
    void onClick()
    {
        Form form;
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        int clicks = 0;
        form.button->OnClick = [&] {
            ++clicks;
            if (clicks == 2)
                throw Exception(QStringLiteral("No se pudo contabilizar las facturas"));
            if (clicks == 3)
                Abort();
        };
        form.button->setEnabled(false);
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicks, 0);
        form.button->setEnabled(true);

        test::ModalBoxAnswerer answerer;
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicks, 1);
        QVERIFY(answerer.Boxes().isEmpty());
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(answerer.Boxes().size(), 1);
        QCOMPARE(answerer.Boxes().first().text, QStringLiteral("No se pudo contabilizar las facturas."));
        QCOMPARE(answerer.Boxes().first().caption, QStringLiteral("Quenlith"));
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicks, 3);
        QCOMPARE(answerer.Boxes().size(), 1);
        QTest::mouseClick(form.button, Qt::LeftButton);
        QCOMPARE(clicks, 4);
    }

    void captionFont()
    {
        TSpeedButton button;
        QCOMPARE(button.font().pixelSize(), 11);
        QCOMPARE(button.Layout(), TSpeedButton::blGlyphTop);
        QCOMPARE(button.Spacing(), 0);
        // "Esc: Cancelar" fits the 65 pixel button inside its one-pixel frame.
        QVERIFY(QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("Esc: Cancelar")) <= 63);
    }
};

QUENLITH_TEST_MAIN(SpeedButtonTest)
#include "tst_speed_button.moc"
