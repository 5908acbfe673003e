// comcall — calls any member of a registered COM class from a shell.
//
//   comcall PROGID|{CLSID} [Prop.]...Member [ARG...] [';' CALL...]
//   comcall PROGID Prop.Member= VALUE          (a property put)
//   comcall --dump LIB.so                      (the library's type information)
//
// Arguments are converted by the member's parameter types; integers may be
// written in decimal or as 0x hexadecimal. For a collection parameter write
// "-": a new empty collection is passed and its items are printed after the
// call. Results are printed as text: booleans -1/0, dates
// "yyyy-MM-dd HH:mm:ss", collections one item a line. An automation error
// prints "error 0xSTATUS SOURCE: DESCRIPTION" on stderr and exits 1.

#include "platform/com/activation.h"
#include "platform/com/collection.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

void printLine(const QString &text)
{
    out() << text << '\n';
    out().flush();
}

// Text form of a result, one or more lines.
QStringList resultLines(const com::Variant &v)
{
    switch (v.type()) {
    case com::VarType::Void:
        return {};
    case com::VarType::Bool:
        return {QString::number(v.rawInt())};
    case com::VarType::Date:
        return {v.toDate().toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))};
    case com::VarType::Dispatch: {
        if (auto c = v.object().as<com::ICollection>())
            return com::texts(c.get());
        const com::InterfaceInfo *info = com::typeInfoOf(v.object().get());
        return {QStringLiteral("[object %1]").arg(info ? info->name : QStringLiteral("IDispatch"))};
    }
    case com::VarType::Null:
        return {QStringLiteral("Null")};
    default:
        return {v.toText()};
    }
}

struct Call {
    QStringList path;   // properties, then the member
    bool put = false;
    QStringList args;
};

std::vector<Call> parseCalls(const QStringList &tokens)
{
    std::vector<Call> calls;
    Call current;
    bool haveMember = false;
    auto finish = [&] {
        if (haveMember)
            calls.push_back(current);
        current = Call();
        haveMember = false;
    };
    for (const QString &t : tokens) {
        if (t == u";") {
            finish();
            continue;
        }
        if (!haveMember) {
            QString member = t;
            if (member.endsWith(u'=')) {
                current.put = true;
                member.chop(1);
            }
            current.path = member.split(u'.', Qt::SkipEmptyParts);
            haveMember = true;
        } else {
            current.args << t;
        }
    }
    finish();
    return calls;
}

void run(com::IDispatch *root, const Call &call)
{
    if (call.path.isEmpty())
        throw com::Error::fromStatus(com::DISP_E_UNKNOWNNAME, QStringLiteral("comcall"), QStringLiteral("no member named"));
    com::ComPtr<com::IDispatch> obj(root);
    for (qsizetype i = 0; i + 1 < call.path.size(); ++i) {
        const com::Variant v = com::invoke(obj.get(), call.path[i], com::PropertyGet);
        if (!v.isObject() || !v.object())
            throw com::Error::basic(424, QStringLiteral("Object required"), call.path[i]);
        obj = v.object();
    }
    const QString member = call.path.back();
    const com::InterfaceInfo *info = com::typeInfoOf(obj.get());
    const com::MemberInfo *m = info ? info->findByName(member) : nullptr;

    std::vector<com::Variant> args;
    std::vector<size_t> printedAfter;
    for (qsizetype i = 0; i < call.args.size(); ++i) {
        const QString &a = call.args[i];
        const com::VarType type = m && size_t(i) < m->params.size() ? m->params[size_t(i)].type : com::VarType::Variant;
        if (a == u"-" && (type == com::VarType::Collection || type == com::VarType::Dispatch || type == com::VarType::Variant)) {
            args.emplace_back(com::ComPtr<com::IDispatch>(com::newCollection().get()));
            printedAfter.push_back(size_t(i));
            continue;
        }
        // Typed parameters convert inside the call; a Variant parameter gets
        // an integer when the text is one, so that numbers stay numbers.
        if (type == com::VarType::Variant) {
            bool ok = false;
            const qint64 n = a.startsWith(u"0x", Qt::CaseInsensitive) ? qint64(qint32(a.mid(2).toUInt(&ok, 16)))
                                                                       : a.toLongLong(&ok);
            if (ok && n >= INT32_MIN && n <= INT32_MAX) {
                args.emplace_back(qint32(n));
                continue;
            }
        }
        args.emplace_back(a);
    }
    const quint16 kind = call.put ? quint16(com::PropertyPut) : quint16(com::Method | com::PropertyGet);
    const com::Variant result = com::invokeRef(obj.get(), member, kind, args);
    const bool hasResult = !call.put && !(m && m->result == com::VarType::Void);
    if (hasResult)
        for (const QString &line : resultLines(result))
            printLine(line);
    for (size_t i : printedAfter)
        for (const QString &line : resultLines(args[i]))
            printLine(line);
}

int dump(const QString &library)
{
    const com::LibraryExports &lib = com::loadLibrary(library);
    if (!lib.typeLib)
        throw com::Error::fromStatus(com::ERROR_PROC_NOT_FOUND_HR, library, QStringLiteral("the library carries no type information"));
    for (const QString &line : com::dumpTypeLib(*lib.typeLib()))
        printLine(line);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // The thumbnail control is a widget: give it an application, offscreen
    // when there is no display to show it on.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList tokens = app.arguments().mid(1);
    if (tokens.isEmpty()) {
        std::fprintf(stderr, "usage: comcall PROGID|{CLSID} [Prop.]...Member [ARG...] [';' CALL...]\n"
                             "       comcall --dump LIB.so\n");
        return 2;
    }
    try {
        if (tokens.front() == u"--dump") {
            if (tokens.size() != 2) {
                std::fprintf(stderr, "usage: comcall --dump LIB.so\n");
                return 2;
            }
            return dump(tokens[1]);
        }
        com::ComPtr<com::IDispatch> root = com::createObject(tokens.front());
        for (const Call &call : parseCalls(tokens.mid(1)))
            run(root.get(), call);
    } catch (const com::Error &e) {
        std::fprintf(stderr, "error 0x%08X %s: %s\n", quint32(e.status), e.source.toUtf8().constData(),
                     e.description.toUtf8().constData());
        return 1;
    }
    return 0;
}
