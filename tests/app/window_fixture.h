#pragma once
// An installation for window tests: an install directory named by a registry
// file, its server list, and company databases under a server entry that the
// embedded engine reaches; and the window built on it.

#include "company_fixture.h"
#include "support/ui/modal_box_answerer.h"
#include "quenlithfrm.h"

#include <QTemporaryDir>
#include <memory>

namespace quenlith::test {

class InstallFixture {
public:
    // Writes a registry file naming the install directory, and a server list
    // whose first entry is the embedded server folder.
    InstallFixture();

    QString installDir() const { return dir_.filePath(QStringLiteral("teravon")); }
    // A server entry that reaches company databases through the embedded engine.
    QString serverEntry() const { return dir_.filePath(QStringLiteral("srv")); }
    // Makes the database of company `code` under the server entry, in the
    // default character set `charset` (UTF8 when empty).
    QString addCompany(const QString &code = QStringLiteral("0001"), bool demo = false,
                       const QString &charset = QString());
    // Replaces the registry file's or the server list's bytes.
    void writeRegistry(const QByteArray &bytes);
    void writeServerList(const QByteArray &bytes);
    QString registryPath() const { return dir_.filePath(QStringLiteral("registry.reg")); }

private:
    QTemporaryDir dir_;
};

// The window, shown and active, as the program makes it.
std::unique_ptr<Tfquenlith> OpenWindow();

// Types text into a control with real key events.
void TypeInto(QWidget *control, const QString &text);

// Fills user, password and company and leaves the company field with Tab.
void ConnectWindow(Tfquenlith &window, const QString &company = QStringLiteral("0001"));

// The connection settings a test company database is opened with from a test.
std::unique_ptr<TSQLConnection> OpenCompany(const QString &path);

} // namespace quenlith::test
