#pragma once
// Whether a person can read a shown message box whole.

#include <QString>

class QMessageBox;

namespace quenlith::test {

// What keeps a person from reading the shown box's text: the box wider than
// two thirds of the screen or not wholly on it, or a part of the text out of
// sight (wider or higher than what shows it, or outside the box). Empty when
// the whole text can be read.
QString UnreadableBox(const QMessageBox *box, const QString &text);

} // namespace quenlith::test
