#pragma once
// The status of Firebird calls whose failure raises the database layer's error.

#include "fb_charset.h"
#include "fb_handles.h"

#include <QString>

namespace quenlith {

// How the error of a failed call is worded from the server's (or client's) text.
using FbErrorWording = QString (*)(const QString &serverText);

// "SQL Server Error: " followed by the server's text: the wording of every
// failed call but the connect.
QString ServerErrorText(const QString &serverText);

// A status wrapper whose failed call raises EDatabaseError worded from the
// status's text: the one place where a Firebird error becomes the database
// layer's error. The server writes the texts of a status (a trigger's
// message among them) in the character set that the attachment states:
// `textSet`, UTF-8 when null.
class FbRaisingStatusWrapper : public Firebird::BaseStatusWrapper<FbRaisingStatusWrapper> {
public:
    FbRaisingStatusWrapper(Firebird::IMaster *master, Firebird::IStatus *status, FbErrorWording wording,
                           const FbCharSet *textSet)
        : BaseStatusWrapper(status), master_(master), wording_(wording), textSet_(textSet)
    {}
    // Called by every interface method after its call.
    static void checkException(FbRaisingStatusWrapper *status);

private:
    Firebird::IMaster *master_;
    FbErrorWording wording_;
    const FbCharSet *textSet_;
};

// A status for calls whose failure raises EDatabaseError; one per call site.
// Calls on an attachment read its texts in the set it states (`textSet`).
class FbStatus {
public:
    explicit FbStatus(Firebird::IMaster *master, FbErrorWording wording = ServerErrorText)
        : FbStatus(master, nullptr, wording)
    {}
    FbStatus(Firebird::IMaster *master, const FbCharSet *textSet, FbErrorWording wording = ServerErrorText)
        : status_(master, master->getStatus()), wrapper_(master, status_.get(), wording, textSet)
    {}
    FbRaisingStatusWrapper *get() { return &wrapper_; }

private:
    FbStatusObject status_; // outlives the wrapper around it
    FbRaisingStatusWrapper wrapper_;
};

} // namespace quenlith
