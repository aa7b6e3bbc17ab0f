#pragma once
// The exception classes of the class library that every layer raises or catches.

#include <QString>
#include <QByteArray>
#include <exception>

namespace quenlith {

// Base of every error the program raises: a message shown to the user as it stands.
class Exception : public std::exception {
public:
    explicit Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}
    const QString &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// The silent abort: ends the running handler and is shown by nobody.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort() { throw EAbort(); }

} // namespace quenlith
