#include "sql_connection.h"

#include "db_errors.h"
#include "fb_client.h"
#include "fb_status.h"
#include "os/bytes_as_text.h"
#include "sql_dataset.h"

#include <algorithm>
#include <exception>

namespace quenlith {

namespace {

// Blanks and control characters are trimmed from both ends of the database path.
QString TrimPath(const QString &path)
{
    qsizetype begin = 0, end = path.size();
    while (begin < end && path[begin].unicode() <= 32)
        ++begin;
    while (end > begin && path[end - 1].unicode() <= 32)
        --end;
    return path.mid(begin, end - begin);
}

// The character set that the client states to the server: ServerCharSet, or
// when that is empty the client's own, UTF8, so that the server converts text
// to and from each column's set.
QString ClientCharSet(const QString &serverCharSet)
{
    return serverCharSet.trimmed().isEmpty() ? QStringLiteral("UTF8") : serverCharSet.trimmed();
}

// A failed connect is worded as the driver's connect failure, the server's
// text on a line of its own below it.
QString ConnectionFailedText(const QString &serverText)
{
    QString message = QStringLiteral("dbExpress Error: [0x0015]: Connection failed");
    if (!serverText.isEmpty())
        message += QStringLiteral("\r\n") + ServerErrorText(serverText);
    return message;
}

} // namespace

bool ParamIsTrue(const QString &value) { return value.trimmed().toUpper() == QLatin1String("TRUE"); }

TSQLConnection::TSQLConnection(QObject *owner) : QObject(owner) {}

TSQLConnection::~TSQLConnection()
{
    try {
        close();
    } catch (...) {
        // Going away, the connection has no caller left to report to.
    }
    for (TCustomSQLDataSet *d : dataSets_)
        d->connectionGone();
}

void TSQLConnection::setConnected(bool value)
{
    if (value == Connected())
        return;
    value ? open() : close();
}

void TSQLConnection::checkSettings() const
{
    if (DriverName.isEmpty())
        throw EDatabaseError(QStringLiteral("Missing DriverName property"));
    if (LibraryName.isEmpty() || VendorLib.isEmpty())
        throw EDatabaseError(QStringLiteral("DLL/Shared Library Name not Set"));
    if (TrimPath(Params.Values(QStringLiteral("Database"))).isEmpty())
        throw EDatabaseError(QStringLiteral("Missing Database property"));
    if (LoginPrompt)
        throw EDatabaseError(QStringLiteral("LoginPrompt is not supported: no login dialog can be shown; "
                                            "the user name and password in Params are the credentials"));
}

void TSQLConnection::open()
{
    checkSettings();
    master_ = LoadFirebirdClient(VendorLib);

    // A path is bytes: those of a server entry stay as they were read.
    const QByteArray database = BytesOfText(TrimPath(Params.Values(QStringLiteral("Database"))));
    const QByteArray user = Params.Values(QStringLiteral("User_Name")).toLocal8Bit();
    const QByteArray password = Params.Values(QStringLiteral("Password")).toLocal8Bit();
    const QByteArray role = Params.Values(QStringLiteral("RoleName")).toLocal8Bit();
    const QString charsetName = ClientCharSet(Params.Values(QStringLiteral("ServerCharSet")));
    const QByteArray charset = charsetName.toLocal8Bit();

    FbStatus status(master_, FbCharSet::ByName(charsetName), ConnectionFailedText);
    FbXpbBuilder dpb(master_,
                     master_->getUtilInterface()->getXpbBuilder(status.get(), Firebird::IXpbBuilder::DPB, nullptr, 0));
    if (!user.isEmpty())
        dpb->insertString(status.get(), isc_dpb_user_name, user.constData());
    if (!password.isEmpty())
        dpb->insertString(status.get(), isc_dpb_password, password.constData());
    if (!role.isEmpty())
        dpb->insertString(status.get(), isc_dpb_sql_role_name, role.constData());
    dpb->insertString(status.get(), isc_dpb_lc_ctype, charset.constData());
    dpb->insertInt(status.get(), isc_dpb_sql_dialect, Params.Values(QStringLiteral("SQLDialect")).toInt() == 1 ? 1 : 3);

    FbProvider provider(master_, master_->getDispatcher());
    attachment_ = FbAttachment(master_, provider->attachDatabase(status.get(), database.constData(),
                                                                 dpb->getBufferLength(status.get()),
                                                                 dpb->getBuffer(status.get())));
    charSet_ = FbCharSet::ByName(charsetName);
}

void TSQLConnection::close()
{
    // Every query and table is closed and the link released even when the
    // server is gone; the first failure is reported once, when all is closed.
    std::exception_ptr firstFailure;
    for (TCustomSQLDataSet *d : std::vector<TCustomSQLDataSet *>(dataSets_)) {
        try {
            d->Close();
        } catch (...) {
            if (!firstFailure)
                firstFailure = std::current_exception();
        }
    }
    attachment_.reset(); // detached, or released when the server is gone
    if (firstFailure)
        std::rethrow_exception(firstFailure);
}

FbTransaction TSQLConnection::StartTransaction()
{
    if (!attachment_)
        Open();
    const QString isolation = Params.Values(DriverName + QStringLiteral(" TransIsolation")).toLower();
    std::vector<unsigned char> tpb{isc_tpb_version3, isc_tpb_write};
    if (isolation == QLatin1String("repeatableread")) {
        tpb.push_back(isc_tpb_concurrency);
    } else {
        // Firebird reads nothing dirtier than committed data: "dirtyread" gets read committed too.
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
    }
    tpb.push_back(ParamIsTrue(Params.Values(QStringLiteral("WaitOnLocks"))) ? isc_tpb_wait : isc_tpb_nowait);
    FbStatus status(master_, charSet_);
    return FbTransaction(master_,
                         attachment_->startTransaction(status.get(), static_cast<unsigned>(tpb.size()), tpb.data()));
}

void TSQLConnection::Commit(FbTransaction &transaction)
{
    FbStatus status(master_, charSet_);
    if (ParamIsTrue(Params.Values(QStringLiteral("CommitRetain")))) {
        transaction->commitRetaining(status.get());
    } else {
        transaction->commit(status.get());
        transaction.forget();
    }
}

void TSQLConnection::ExecuteDirect(const QString &sql)
{
    FbTransaction transaction = StartTransaction();
    FbStatus status(master_, charSet_);
    attachment_->execute(status.get(), transaction.get(), 0, SqlText(sql).constData(), 3, nullptr, nullptr, nullptr,
                         nullptr);
    Commit(transaction);
}

QByteArray TSQLConnection::SqlText(const QString &sql) const
{
    // A set the program cannot convert (an alias that Firebird knows) gets the
    // UTF-8 bytes, which are the same for the plain ASCII of the program's SQL.
    if (!charSet_ || !charSet_->Converts())
        return sql.toUtf8();
    if (auto bytes = charSet_->Encode(sql))
        return *bytes;
    throw EDatabaseError(QStringLiteral("SQL text holds characters that character set %1 cannot hold")
                             .arg(charSet_->Name()));
}

void TSQLConnection::registerDataSet(TCustomSQLDataSet *dataSet)
{
    if (std::find(dataSets_.begin(), dataSets_.end(), dataSet) == dataSets_.end())
        dataSets_.push_back(dataSet);
}

void TSQLConnection::unregisterDataSet(TCustomSQLDataSet *dataSet)
{
    std::erase(dataSets_, dataSet);
}

} // namespace quenlith
