// The window: its looks, the binding of its events, start-up, moving on with
// Enter, connecting, and closing.

#include "quenlithfrm.h"

#include "os/paths.h"
#include "os/server_list.h"
#include "ui/adv_panel.h"
#include "ui/application.h"
#include "ui/exit_watch.h"
#include "ui/fonts.h"
#include "ui/glyphs.h"
#include "ui/key_preview.h"
#include "ui/panel.h"
#include "ui/panel_cover.h"
#include "ui/repaint_now.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace quenlith {

Tfquenlith::Tfquenlith(QWidget *parent) : QWidget(parent), arguments(QCoreApplication::arguments())
{
    // The window's font is set before its controls are made, so that each is
    // made in it (the grids size their rows by the font they are made in).
    setFont(FontByName(QStringLiteral("MS Sans Serif"), 11));
    setupUi(this);
    setUpLooks();
    setUpAdjustmentPanels();
    setUpDataComponents();
    bindAdjustmentPanels();
    bindEvents();
    // An error while the window is being created is shown, and the window opens all the same.
    RunHandler([this] { FormCreate(); });
}

Tfquenlith::~Tfquenlith() = default;

void Tfquenlith::setUpLooks()
{
    resize(346, 255);
    SpeedButton3->setGlyph(GlyphEjecutar());
    SpeedButton2->setGlyph(GlyphCancelar());
    // The fonts that stand in for the original ones are a little wider: a
    // control whose caption would be cut grows to fit it.
    ckniif->resize(std::max(ckniif->width(), ckniif->sizeHint().width()), ckniif->height());
    // The password shows as asterisks.
    TClave->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // No edit box limits the length of its text.
    for (QLineEdit *field : {Tusua, TClave, Cia})
        field->setMaxLength(std::numeric_limits<int>::max());
    Panel5->setCaptionFont(FontByName(QStringLiteral("MS Sans Serif"), 13));
}

void Tfquenlith::bindEvents()
{
    auto *keyPreview = new KeyPreview(this);
    keyPreview->OnKeyDown = [this](int key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    for (QWidget *field : std::initializer_list<QWidget *>{Servidor, Tusua, TClave, Cia, EFecIni, EFecFin}) {
        field->installEventFilter(this);
        for (QWidget *inner : field->findChildren<QWidget *>())
            inner->installEventFilter(this);
    }
    auto *ciaExit = new ExitWatch(Cia);
    ciaExit->OnExit = [this] { CiaExit(); };
    SpeedButton3->OnClick = [this] { SpeedButton3Click(); };
    SpeedButton2->OnClick = [this] { SpeedButton2Click(); };
    CAjusteAu->AfterInsert = [this](TClientDataSet *d) { CAjusteAuAfterInsert(d); };
    // A row inserted by hand in the "Tarifas" grid gets identifier 0 as well,
    // so that the database gives it one of its own.
    CAjuste->AfterInsert = [this](TClientDataSet *d) { CAjusteAfterInsert(d); };
}

bool Tfquenlith::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        RunHandler([this] { FormActivate(); });
    return QWidget::event(event);
}

bool Tfquenlith::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return Enteratab(qobject_cast<QWidget *>(watched), 13);
    }
    return QWidget::eventFilter(watched, event);
}

bool Tfquenlith::focusNextPrevChild(bool next) { return FocusNextUncovered(this, next); }

void Tfquenlith::closeEvent(QCloseEvent *event)
{
    FormClose();
    event->accept();
}

// ---- start-up ----------------------------------------------------------------

void Tfquenlith::FormCreate()
{
    ConfigurarProviders(this);
    PrimeraActivacion = true;
    ListaServidores.clear();
    const QString archivo = diraplicacion() + QStringLiteral("\\SERVIDORES.cfg");
    ListaServidores = ServerEntriesToText(ReadServerListFile(NativePath(archivo)));
    Servidor->clear();
    Servidor->addItems(ListaServidores);
    Servidor->setCurrentIndex(0);
}

// ---- moving on, closing ---------------------------------------------------

bool Tfquenlith::Enteratab(QWidget *, int Key)
{
    if (Key != 13)
        return false;
    focusNextPrevChild(true); // the next tab stop, wrapping around
    return true;             // the control receives nothing
}

void Tfquenlith::SpeedButton2Click() { close(); }

void Tfquenlith::FormClose()
{
    // Pending changes of an open adjustment panel are dropped with the window.
    CRepArticulos->Close();
}

// ---- connecting -------------------------------------------------------------

void Tfquenlith::CiaExit()
{
    if (Cia->text().isEmpty() || Tusua->text().isEmpty() || TClave->text().isEmpty())
        return;
    Panel5->setCaption(QStringLiteral("Conectando a la base de datos ") + Cia->text() + QStringLiteral(" ..."));
    Panel5->setVisible(true);
    RepaintNow(this);
    Teravon->setConnected(false);
    Teravon->Params.SetValues(QStringLiteral("Database"),
                              Servidor->currentText() + QStringLiteral("/datos/") + Cia->text() + QStringLiteral("/teravon.fdb"));
    Teravon->Params.SetValues(QStringLiteral("User_Name"), Tusua->text());
    Teravon->Params.SetValues(QStringLiteral("password"), TClave->text());
    Teravon->setConnected(true);
    EFecIni->setDate(QDate::currentDate());
    EFecFin->setDate(QDate::currentDate());
    Panel5->setVisible(false);
    EFecIni->setFocus(Qt::OtherFocusReason);
    SpeedButton3->setEnabled(true);
}

} // namespace quenlith
