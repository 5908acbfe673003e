// SPDX-License-Identifier: MIT
// DB: the type information, connecting with retries, binary fields.

#include "db.h"

#include "utility/core/errorreport.h"
#include "utility/core/errors.h"
#include "utility/core/file.h"
#include "utility/core/fileio.h"
#include "utility/core/kernelname.h"
#include "utility/core/log.h"

#include "platform/ado/connectiontext.h"
#include "platform/ado/datatypes.h"
#include "platform/ado/errors.h"
#include "platform/com/binding.h"
#include "platform/ui/prompter.h"

#include <QApplication>

namespace brantel {

namespace {

// Message boxes need a widget application; a host without one gets the
// answer the user could not give: Cancel.
class HostPrompter final : public ui::Prompter {
public:
    ui::Answer ask(const ui::Prompt &prompt, QWidget *parent) override
    {
        // Looked up at every question, so a widget application started after this object is still
        // found. With no application at all, instance() is null, the cast gives null and the
        // answer is Cancel too.
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return ui::Answer::Cancel;
        // Made only once a widget application is known to exist, then kept for later questions.
        if (!m_prompter)
            m_prompter = ui::makePrompter();
        return m_prompter->ask(prompt, parent);
    }

private:
    std::unique_ptr<ui::Prompter> m_prompter;
};

QString captionOf(com::IDispatch *form)
{
    return com::invoke(form, QStringLiteral("Caption"), com::PropertyGet).toText();
}

void setCaption(com::IDispatch *form, const QString &caption)
{
    com::invoke(form, QStringLiteral("Caption"), com::PropertyPut, {com::Variant(caption)});
}

com::Variant property(com::IDispatch *object, const char *name)
{
    return com::invoke(object, QString::fromLatin1(name), com::PropertyGet);
}

} // namespace

// The table is built on the first call and shared from then on. Its slots 7 to 9 follow the order
// of the virtual functions in idb.h, so a member moved there has to move here as well.
const com::InterfaceInfo &_DB::typeInfo()
{
    using com::method;
    using com::opt;
    // clang-format off
    static const com::InterfaceInfo info{"_DB", _DB::iid, {
        //                                 slot dispatch id  name                  parameters
        method<&_DB::CreateADODBConnect>   (7,  0x60030001, "CreateADODBConnect", {"Connection", "DB", "ServerName",
                                                                                    "UserName", "Password",
                                                                                    opt("ReportError", true),
                                                                                    opt("Form")}),
        method<&_DB::BinaryField2File>     (8,  0x60030002, "BinaryField2File",   {"BinaryField", "FileName"}),
        method<&_DB::File2BinaryField>     (9,  0x60030003, "File2BinaryField",   {"FileName", "BinaryField"}),
    }, {}};
    // clang-format on
    return info;
}

DBBackends DBBackends::defaults()
{
    return {std::make_shared<HostPrompter>(), ComPtr<_Log>(new Log())};
}

DB::DB() : DB(DBBackends::defaults()) {}

DB::DB(DBBackends backends) : m_backends(std::move(backends)) {}

ComPtr<_File> DB::file()
{
    // File2BinaryField gets its file helper here, so an object that only connects does not create
    // one.
    if (!m_file)
        m_file = ComPtr<_File>(new File());
    return m_file;
}

QString DB::connectionText(const QString &database, const QString &server, const QString &user,
                           const QString &password)
{
    using ado::quoted;
    // All four arguments are plain strings, database before server, so a swapped pair compiles
    // unnoticed. The result contains the password: keep it out of logs and messages.
    return QStringLiteral("Provider=SQLOLEDB;Password=") + quoted(password)
         + QStringLiteral(";Persist Security Info=False;User ID=") + quoted(user)
         + QStringLiteral(";Initial Catalog=") + quoted(database) + QStringLiteral(";Data Source=") + quoted(server)
         + QStringLiteral(";Application Name=") + quoted(Log::libraryTitle());
}

// Runs as a small state machine: a working step names its successor as its last act, so an
// exception leaves step at the work that failed and the loop repeats just that. With ReportError
// on, an unreachable server and the answers Retry, then Cancel, Open is tried three times: the
// first attempt, the silent repeat and the one the user asked for.
bool DB::CreateADODBConnect(ComPtr<ado::_Connection> &Connection, const QString &DB, const QString &ServerName,
                            const QString &UserName, const QString &Password, bool ReportError,
                            ComPtr<com::IDispatch> &Form)
{
    // The steps of a connection. A failed step runs again: once without
    // asking, then as often as the user chooses Retry. Setting the text,
    // the timeout and opening are one step, because the connection lets go
    // of the password as it opens: a retry must hand it over again.
    enum Step { ShowProgress, CheckServer, CloseOld, Connect, RestoreCaption, Done };
    QString oldCaption;
    bool result = false;
    // Counted over the whole call, not per step: if closing the old connection has failed once,
    // the first failure to open the new one gets no silent repeat.
    int failures = 0;
    Step step = ShowProgress;
    while (step != Done) {
        try {
            switch (step) {
            case ShowProgress:
                if (Form) {
                    // Read in this step only, so a retry of a later step neither takes the
                    // progress text for the old caption nor appends it twice.
                    oldCaption = captionOf(Form.get());
                    setCaption(Form.get(), oldCaption + QStringLiteral(" - 正在连接数据库 ") + DB + QStringLiteral(" ..."));
                }
                step = CheckServer;
                break;
            case CheckServer:
                // Without a server name nothing is closed or opened: the caption is put back,
                // result is still false and the caller keeps its Connection as it was.
                step = ServerName.isEmpty() ? RestoreCaption : CloseOld;
                break;
            case CloseOld:
                // State is read afresh on each run, so a repeat after a failed Close skips it if
                // the connection did end up closed.
                if (property(Connection.get(), "State").toI4() != ado::adStateClosed)
                    com::invoke(Connection.get(), QStringLiteral("Close"), com::Method);
                step = Connect;
                break;
            case Connect:
                com::invoke(Connection.get(), QStringLiteral("ConnectionString"), com::PropertyPut,
                            {com::Variant(connectionText(DB, ServerName, UserName, Password))});
                com::invoke(Connection.get(), QStringLiteral("ConnectionTimeout"), com::PropertyPut,
                            {com::Variant(qint32(30))});
                com::invoke(Connection.get(), QStringLiteral("Open"), com::Method);
                result = true;
                step = RestoreCaption;
                break;
            case RestoreCaption:
                if (Form)
                    setCaption(Form.get(), oldCaption);
                step = Done;
                break;
            case Done:
                break;
            }
        } catch (const com::Error &e) {
            // Logged before the count is looked at, so the failure that is repeated silently
            // leaves a report as well.
            m_backends.log->Append(errorReport(ReportingMember::DBCreateADODBConnect, caughtError(e)), e.number);
            if (++failures == 1)
                continue;
            if (ReportError) {
                const ui::Prompt prompt{ui::Icon::Question, Log::libraryTitle(),
                                        QStringLiteral("连接服务器 ") + ServerName + QStringLiteral(" 上的数据库 ") + DB
                                            + QStringLiteral(" 失败。"),
                                        ui::Buttons::RetryCancel, 0};
                // An answer other than Retry gives up. That includes the Cancel HostPrompter
                // returns without a widget application, so such a host does not loop here.
                if (m_backends.prompter->ask(prompt) == ui::Answer::Retry)
                    continue;
            }
            if (Form) {
                try {
                    setCaption(Form.get(), oldCaption);
                } catch (const com::Error &) {
                    // The caption could not be set in the first place.
                }
            }
            // Connection refers to the caller's own pointer: after giving up, the caller is left
            // with no connection object, not with one that is merely closed.
            Connection = nullptr;
            return false;
        }
    }
    return result;
}

bool DB::BinaryField2File(ComPtr<ado::Field> BinaryField, const QString &FileName)
{
    // A com::Error from the field becomes False without a log entry, unlike in File2BinaryField.
    try {
        if (!BinaryField)
            return false;
        const com::Variant value = property(BinaryField.get(), "Value");
        // Null is tested first, so the field's type is not asked for when there is no value.
        if (value.isNull() || property(BinaryField.get(), "Type").toI4() != ado::adLongVarBinary)
            return false;
        if (!value.isBytes())
            return false;
        // Written under the caller's bytes, never under Qt's re-encoding of
        // them, which could name (and replace) another file.
        const std::optional<QByteArray> name = kernelName(FileName);
        return name && fileio::replaceWith(*name, value.rawBytes());
    } catch (const com::Error &) {
        return false;
    }
}

bool DB::File2BinaryField(const QString &FileName, ComPtr<ado::Field> BinaryField)
{
    try {
        if (!BinaryField)
            objectNotSet();
        if (property(BinaryField.get(), "Type").toI4() != ado::adBinary)
            return false;
        if (!file()->Exist(FileName))
            return false;
        // Only a regular file is read: a fifo or device never blocks the call.
        const std::optional<QByteArray> bytes = fileio::readAll(kernelName(FileName).value_or(QByteArray()));
        // Tests for a failed read, not for length: an empty array passes and is stored as the
        // field's value.
        if (!bytes)
            throw ado::error(ado::Failure::FileCouldNotBeOpened, QStringLiteral("ADODB.Stream"));
        com::invoke(BinaryField.get(), QStringLiteral("Value"), com::PropertyPut, {com::Variant(*bytes)});
        return true;
    } catch (const com::Error &e) {
        // The entry's text is the bare error number. A wrong field type or a file that does not
        // exist has already returned False above and leaves no entry.
        m_backends.log->Append(QString::number(e.number), e.number);
        return false;
    }
}

} // namespace brantel
