// What a shown captioned panel covers, and Tab and Shift+Tab moving past it.

#include "support/ui/test_main.h"
#include "ui/adv_panel.h"
#include "ui/panel_cover.h"

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>

using namespace quenlith;

namespace {

// A window whose tab order passes over what its panel covers, as the
// program's window does: fields a, b and c in a group box; a captioned panel
// made after the box, so drawn over it, lying over b wholly and c in part,
// with a field of its own; and a field d made after the panel, under its
// lower edge but drawn over it.
class CoverForm : public QWidget {
public:
    CoverForm()
    {
        resize(300, 200);
        auto *group = new QGroupBox(this);
        group->setGeometry(0, 0, 300, 120);
        a = Field(group, "a", 10);
        b = Field(group, "b", 40);
        c = Field(group, "c", 70);
        panel = new TAdvPanel(this);
        panel->setGeometry(100, 35, 150, 100);
        inPanel = new QLineEdit;
        inPanel->setObjectName(QStringLiteral("inPanel"));
        panel->SetClientControl(inPanel);
        d = Field(this, "d", 125);
        panel->hide();
        show();
        activateWindow();
        if (!QTest::qWaitForWindowActive(this))
            qWarning("the form did not become active");
    }

    QLineEdit *a, *b, *c, *d, *inPanel;
    TAdvPanel *panel;

protected:
    bool focusNextPrevChild(bool next) override { return FocusNextUncovered(this, next); }

private:
    static QLineEdit *Field(QWidget *parent, const char *name, int top)
    {
        auto *field = new QLineEdit(parent);
        field->setObjectName(QString::fromLatin1(name));
        field->setGeometry(120, top, 100, 21);
        return field;
    }
};

QString Focused()
{
    const QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

} // namespace

class PanelCoverTest : public QObject {
    Q_OBJECT

private slots:
    // A panel covers what lies under it, wholly or in part, only while it is
    // shown and drawn above; never what it holds, nor what is drawn over it.
    void covered()
    {
        CoverForm form;
        for (const QWidget *field : {form.a, form.b, form.c, form.d, form.inPanel})
            QVERIFY2(!CoveredByPanel(field), qPrintable(field->objectName()));
        form.panel->show();
        QVERIFY(!CoveredByPanel(form.a));
        QVERIFY(CoveredByPanel(form.b));
        QVERIFY(CoveredByPanel(form.c));
        QVERIFY(!CoveredByPanel(form.d)); // drawn over the panel
        QVERIFY(!CoveredByPanel(form.inPanel));
        QVERIFY(!CoveredByPanel(form.panel));
        form.panel->raise();
        QVERIFY(CoveredByPanel(form.d));
        form.panel->lower();
        QVERIFY(!CoveredByPanel(form.b));
        QVERIFY(!CoveredByPanel(form.d));
    }

    // Tab and Shift+Tab go along the tab order, wrapping around, and pass
    // over the fields that the shown panel covers.
    void tabOrder_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("no panel, Tab") << false << true << QStringList{"a", "b", "c", "d", "a"};
        QTest::newRow("no panel, Shift+Tab") << false << false << QStringList{"a", "d", "c", "b", "a"};
        QTest::newRow("panel shown, Tab") << true << true << QStringList{"a", "inPanel", "d", "a"};
        QTest::newRow("panel shown, Shift+Tab") << true << false << QStringList{"a", "d", "inPanel", "a"};
    }

    void tabOrder()
    {
        QFETCH(bool, shown);
        QFETCH(bool, forward);
        QFETCH(QStringList, order);
        CoverForm form;
        form.panel->setVisible(shown);
        form.a->setFocus(Qt::OtherFocusReason);
        QStringList seen{Focused()};
        for (int i = 1; i < order.size(); ++i) {
            if (forward)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            else
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            seen << Focused();
        }
        QCOMPARE(seen, order);
    }

    // With every other field covered, Tab leaves the focus where it is.
    void nowhereToGo()
    {
        CoverForm form;
        form.panel->show();
        form.panel->raise();
        form.panel->setGeometry(0, 0, 300, 200);
        form.inPanel->setFocus(Qt::OtherFocusReason);
        QVERIFY(!FocusNextUncovered(&form, true));
        QTest::keyClick(form.inPanel, Qt::Key_Tab);
        QCOMPARE(Focused(), QStringLiteral("inPanel"));
        QTest::keyClick(form.inPanel, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(Focused(), QStringLiteral("inPanel"));
    }
};

QUENLITH_TEST_MAIN(PanelCoverTest)
#include "tst_panel_cover.moc"
