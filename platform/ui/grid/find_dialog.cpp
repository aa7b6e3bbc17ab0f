// The grid's find dialog.

#include "ui/grid/find_dialog.h"

#include "ui/application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace quenlith {

GridFindDialog::GridFindDialog(QWidget *parent)
    : QDialog(parent), text_(new QLineEdit(this)), findNext_(new QPushButton(QStringLiteral("Find next"), this)),
      status_(new QLabel(this))
{
    setWindowTitle(QStringLiteral("Find"));
    // Modeless, so the window beside the dialog keeps taking input while the dialog is shown.
    setModal(false);

    auto *label = new QLabel(QStringLiteral("Text to find:"), this);
    label->setBuddy(text_);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    // As the default button, Find next is clicked by Enter in the text box; it starts disabled
    // because the box starts empty, and the textChanged handler below keeps it in step.
    findNext_->setDefault(true);
    findNext_->setEnabled(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(text_, 0, 1);
    layout->addWidget(findNext_, 0, 2);
    layout->addWidget(status_, 1, 0, 1, 2);
    layout->addWidget(close, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(text_, &QLineEdit::textChanged, this, [this](const QString &text) {
        findNext_->setEnabled(!text.isEmpty());
        // Any edit of the text drops a "Text not found." left from the last search, so Status()
        // only reports on the text as it stands.
        status_->clear();
    });
    connect(findNext_, &QPushButton::clicked, this, &GridFindDialog::FindNext);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QString GridFindDialog::Status() const
{
    return status_->text();
}

void GridFindDialog::FindNext()
{
    status_->clear();
    // An empty text, or no handler set, searches nothing and leaves the status empty.
    if (text_->text().isEmpty() || !OnFindNext)
        return;
    if (!OnFindNext(text_->text())) {
        status_->setText(QStringLiteral("Text not found."));
        // Beeps through the program's application object when there is one, and through Qt's own
        // otherwise.
        if (auto *app = TApplication::Instance())
            app->Beep();
        else
            QApplication::beep();
    }
}

} // namespace quenlith
