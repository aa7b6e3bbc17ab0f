#pragma once
// The program's one window: the connection fields, the date range, the run and
// cancel buttons, the status panel, the two adjustment panels, and the
// database connection with its five data paths. Its handlers are the program.

#include "data/client_dataset.h"
#include "data/data_source.h"
#include "data/provider.h"
#include "data/sql_connection.h"
#include "data/sql_dataset.h"
#include "ui_quenlithfrm.h"

#include <QStringList>
#include <QWidget>

namespace quenlith {

class Tfquenlith : public QWidget, private Ui::Tfquenlith {
    Q_OBJECT
public:
    explicit Tfquenlith(QWidget *parent = nullptr);
    ~Tfquenlith() override;

    // Handlers of the window and its controls.
    void FormCreate();
    void FormActivate();
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void FormClose();
    bool Enteratab(QWidget *Sender, int Key);
    void SpeedButton2Click();
    void SpeedButton3Click();
    void CiaExit();
    void CAjusteAuAfterInsert(TClientDataSet *DataSet);
    void CAjusteAfterInsert(TClientDataSet *DataSet);

    // The install directory, read afresh from the registry at every call.
    QString diraplicacion();

    // The database error reporting.
    void ConfigurarProviders(QObject *Owner);
    void ManejarError(QObject *Sender, TClientDataSet *DataSet, EDatabaseError &E, TUpdateKind UpdateKind,
                      TResolverResponse &Response);
    void ManejarClientError(TClientDataSet *DataSet, EDatabaseError &E, TDataAction &Action);
    void mostrar_advertencia(const QString &texto);

    // The controls, by their names.
    using Ui::Tfquenlith::AdvPanel1;
    using Ui::Tfquenlith::AdvPanel2;
    using Ui::Tfquenlith::Cia;
    using Ui::Tfquenlith::ckniif;
    using Ui::Tfquenlith::DBGridEh1;
    using Ui::Tfquenlith::DBGridEh2;
    using Ui::Tfquenlith::DBNavigator1;
    using Ui::Tfquenlith::DBNavigator2;
    using Ui::Tfquenlith::EFecFin;
    using Ui::Tfquenlith::EFecIni;
    using Ui::Tfquenlith::GroupBox1;
    using Ui::Tfquenlith::GroupBox2;
    using Ui::Tfquenlith::Panel1;
    using Ui::Tfquenlith::Panel2;
    using Ui::Tfquenlith::Panel5;
    using Ui::Tfquenlith::Servidor;
    using Ui::Tfquenlith::SpeedButton2;
    using Ui::Tfquenlith::SpeedButton3;
    using Ui::Tfquenlith::TClave;
    using Ui::Tfquenlith::Tusua;

    // The data components, by their names.
    TSQLConnection *Teravon = nullptr;
    TSQLQuery *SQLQuery1 = nullptr, *QTarifas = nullptr;
    TSQLTable *TAjuste = nullptr, *TAjusteAu = nullptr;
    TDataSetProvider *PRepArticulos = nullptr, *PBorrar = nullptr, *PAjuste = nullptr, *Ptarifiva = nullptr,
                     *PAjusteAu = nullptr;
    TClientDataSet *CRepArticulos = nullptr, *Cborrar = nullptr, *CAjuste = nullptr, *CTarifas = nullptr,
                   *CAjusteAu = nullptr;
    TDataSource *DAjuste = nullptr, *DAjusteau = nullptr;
    TField *CAjusteAJCI_ID = nullptr, *CAjusteAJCI_FECINI = nullptr, *CAjusteAJCI_FECFIN = nullptr,
           *CAjusteAJCI_PORC = nullptr, *CAjusteAJCI_FACTOR = nullptr, *CAjusteAJCI_PREFNO = nullptr;
    TField *CAjusteAuAJCI_ID = nullptr, *CAjusteAuAJCI_FECINI = nullptr, *CAjusteAuAJCI_FECFIN = nullptr,
           *CAjusteAuAJCI_PORC = nullptr, *CAjusteAuAJCI_FACTOR = nullptr, *CAjusteAuAJCI_PREFNO = nullptr;

    bool firstActivationPending() const { return PrimeraActivacion; }

    // The command line the first activation reads: the program's own arguments.
    QStringList arguments;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab, Shift+Tab and Enter move along the tab order past every control
    // that a shown adjustment panel covers.
    bool focusNextPrevChild(bool next) override;

private:
    void setUpLooks();
    void setUpAdjustmentPanels();
    void setUpDataComponents();
    void bindAdjustmentPanels();
    void bindEvents();
    // The adjustment seeding of the start date (F5) and the save of a panel.
    void seedAdjustments();
    void savePanel(TAdvPanel *panel, TClientDataSet *data);
    void deleteDayAdjustments();
    void showPanel(TAdvPanel *panel, TClientDataSet *data, QWidget *grid);

    QStringList ListaServidores;
    bool PrimeraActivacion = false;
};

} // namespace quenlith
