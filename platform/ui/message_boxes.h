#pragma once
// The program's modal message boxes. Each one waits until the user closes it;
// every box is recorded by the application object (application.h).

#include "ui/box_kind.h"

#include <QString>

namespace quenlith {

// Plain information box: caption = application title, no icon, one "OK".
void ShowMessage(const QString &text);

// Error dialog: caption "Error", error icon, one "OK". It does not beep; the
// caller beeps first when the error calls for it.
void ErrorBox(const QString &text);

// Confirmation: caption "Confirm", question icon, "OK" and "Cancel". True when
// the user pressed OK; Cancel, Esc or closing the box give false.
bool ConfirmBox(const QString &text);

// Shows one box of the given kind and waits for it; true when it was closed
// with OK. The text is shown as plain text, never as markup.
bool ShowBox(BoxKind kind, const QString &caption, const QString &text);

} // namespace quenlith
