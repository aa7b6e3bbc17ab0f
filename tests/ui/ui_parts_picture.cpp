// Draws a sample window with the window platform's parts (a status panel, a
// captioned panel, both speed buttons, one of them disabled, a date picker)
// and saves a picture of it, with the two glyphs enlarged beside it, as PNG.
// Usage: ui_parts_picture OUTPUT.png [GLYPHS.png]

#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/date_picker.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/panel.h"
#include "ui/speed_button.h"

#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QTest>
#include <QWidget>

#include <cstdio>

using namespace quenlith;

// Builds a sample window from the Quenlith parts at fixed coordinates, shows it and saves a
// screenshot to the first argument. The pointer is moved over the cancel button before the grab,
// so the picture shows that button hovered next to the disabled run button. With a second
// argument, both button glyphs are drawn eight times larger on a white sheet saved there. Exit
// status is 2 when no output is given, 1 when the window never appears or a save fails, and 0
// otherwise.
int main(int argc, char **argv)
{
    // The application must exist before any widget is made, so it is created ahead of the argument
    // check.
    TApplication app(argc, argv);
    app.setTitle(QStringLiteral("Quenlith"));
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png [GLYPHS.png]\n", argv[0]);
        return 2;
    }

    QWidget window;
    window.setWindowTitle(QStringLiteral("Quenlith"));
    window.setFont(FontByName(QStringLiteral("MS Sans Serif"), 11));
    window.resize(346, 400);

    auto *description = new TPanel(&window);
    description->setGeometry(0, 0, 346, 57);
    auto *label = new QLabel(QStringLiteral("Este programa genera la contabilización de las ventas diarias "
                                            "de un punto de venta."),
                             description);
    label->setWordWrap(true);
    label->setGeometry(16, 6, 320, 45);

    auto *status = new TPanel(&window);
    status->setGeometry(8, 66, 337, 41);
    status->setBevelInner(BevelCut::Lowered);
    status->setCaptionFont(FontByName(QStringLiteral("MS Sans Serif"), 13));
    status->setCaptionColor(QColor(0, 0, 128));
    status->setCaption(QStringLiteral("Generando informe. espere un momento..."));

    auto *picker = new TDateTimePicker(&window);
    picker->setGeometry(45, 116, 89, 21);

    auto *tarifas = new TAdvPanel(&window);
    tarifas->setGeometry(8, 146, 305, 169);
    tarifas->setCaption(QStringLiteral("Tarifas"));
    auto *grid = new QTableWidget(3, 5);
    tarifas->SetClientControl(grid);
    auto *navigator = new QWidget;
    navigator->setAutoFillBackground(true);
    navigator->setPalette(QPalette(QColor(200, 200, 230)));
    tarifas->AddBottomControl(navigator, 18);

    auto *buttons = new TPanel(&window);
    buttons->setGeometry(0, 348, 346, 52);
    auto *run = new TSpeedButton(buttons);
    run->setGeometry(61, 1, 65, 50);
    run->setText(QStringLiteral("F2: Ejecutar"));
    run->setGlyph(GlyphEjecutar());
    // Disabled so the picture shows how a speed button draws in that state.
    run->setEnabled(false);
    auto *cancel = new TSpeedButton(buttons);
    cancel->setGeometry(237, 1, 65, 50);
    cancel->setText(QStringLiteral("Esc: Cancelar"));
    cancel->setGlyph(GlyphCancelar());

    window.show();
    // A grab taken before the window is exposed could capture nothing painted, so the run stops
    // with status 1 instead.
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // The point lies near the middle of the 65 by 50 cancel button, and the short wait lets the
    // hover repaint finish before the grab.
    QTest::mouseMove(cancel, QPoint(30, 25));
    QTest::qWait(100);
    if (!window.grab().save(QString::fromLocal8Bit(argv[1])))
        return 1;

    if (argc > 2) {
        constexpr int scale = 8;
        // Eight-pixel gaps surround and separate the glyphs, so the width is two scaled glyphs
        // plus three gaps and the height is one scaled glyph plus top and bottom gaps.
        QImage sheet(2 * kGlyphWidth * scale + 3 * 8, kGlyphHeight * scale + 16, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        painter.drawImage(QRect(8, 8, kGlyphWidth * scale, kGlyphHeight * scale), GlyphEjecutar());
        // The second glyph starts at 8 plus the scaled glyph width plus 8.
        painter.drawImage(QRect(16 + kGlyphWidth * scale, 8, kGlyphWidth * scale, kGlyphHeight * scale),
                          GlyphCancelar());
        painter.end();
        if (!sheet.save(QString::fromLocal8Bit(argv[2])))
            return 1;
    }
    return 0;
}
