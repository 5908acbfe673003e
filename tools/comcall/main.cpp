// SPDX-License-Identifier: MIT
// comcall — calls any member of a registered COM class from a shell.
//
//   comcall PROGID|{CLSID} [@N.][Prop.]...Member [ARG...] [';' CALL...]
//   comcall PROGID Prop.Member= VALUE          (a property put)
//   comcall PROGID CALL ';' new PROGID ';' ...  (another object, call N's result)
//   comcall --dump LIB.so                      (the library's type information)
//
// Arguments are converted by the member's parameter types; integers may be
// written in decimal or as 0x hexadecimal, dates as people type them
// ("2006-8-24", "2006/8/24 16:59", "2006年8月24日", "16:59"). Arguments and
// results cross byte for byte: a name that is not UTF-8 reaches the member
// as those bytes and a name a member gives back prints as its bytes. Inside
// an argument "\;" is a ";", "\0" a NUL, "\\" a backslash (see
// commandline.h). For a collection parameter write "-": a new empty
// collection is passed and its items are printed after the call. "@N" passes
// what call N gave (calls count from 1; @0 is the first object), and a call
// written "@N.Member" is made on that object. Results are printed as text:
// booleans -1/0, dates "yyyy-MM-dd HH:mm:ss", collections one item a line,
// byte arrays as their bytes. An automation error prints
// "error 0xSTATUS SOURCE: DESCRIPTION" on stderr and exits 1.

#include "commandline.h"
#include "datetext.h"
#include "output.h"

#include "platform/com/activation.h"
#include "platform/com/collection.h"
#include "platform/com/dispatch.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using comcall::Argument;
using comcall::Call;

void printLine(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The value an argument passes, by the parameter's type.
com::Variant argumentValue(const Argument &a, com::VarType type, const std::vector<com::Variant> &results)
{
    switch (a.kind) {
    case Argument::Kind::Result:
        return results[size_t(a.result)];
    case Argument::Kind::Collection:
        if (type == com::VarType::Collection || type == com::VarType::Dispatch || type == com::VarType::Variant)
            return com::ComPtr<com::IDispatch>(com::newCollection().get());
        break;
    case Argument::Kind::Text:
        break;
    }
    if (type == com::VarType::Date) {
        if (const std::optional<com::Date> date = comcall::dateFromText(a.text))
            return *date;
    }
    // Typed parameters convert inside the call; a Variant parameter gets an
    // integer when the text is one, so that numbers stay numbers.
    if (type == com::VarType::Variant) {
        bool ok = false;
        const qint64 n = a.text.startsWith(u"0x", Qt::CaseInsensitive) ? qint64(qint32(a.text.mid(2).toUInt(&ok, 16)))
                                                                      : a.text.toLongLong(&ok);
        if (ok && n >= INT32_MIN && n <= INT32_MAX)
            return qint32(n);
    }
    return a.text;
}

// Makes one call and prints what it gave; its result is kept for "@N".
com::Variant run(const Call &call, const std::vector<com::Variant> &results)
{
    if (call.kind == Call::Kind::New)
        return com::ComPtr<com::IDispatch>(com::createObject(call.path.front()));
    if (call.path.isEmpty())
        throw com::Error::fromStatus(com::DISP_E_UNKNOWNNAME, QStringLiteral("comcall"), QStringLiteral("no member named"));
    const com::Variant &start = results[size_t(call.on)];
    if (!start.isObject() || !start.object())
        throw com::Error::basic(424, QStringLiteral("Object required"), QStringLiteral("@%1").arg(call.on));
    com::ComPtr<com::IDispatch> obj = start.object();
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
    for (size_t i = 0; i < call.args.size(); ++i) {
        const com::VarType type = m && i < m->params.size() ? m->params[i].type : com::VarType::Variant;
        args.push_back(argumentValue(call.args[i], type, results));
        if (call.args[i].kind == Argument::Kind::Collection && args.back().isObject())
            printedAfter.push_back(i);
    }
    const bool put = call.kind == Call::Kind::Put;
    const quint16 kind = put ? quint16(com::PropertyPut) : quint16(com::Method | com::PropertyGet);
    const com::Variant result = com::invokeRef(obj.get(), member, kind, args);
    if (!put && !(m && m->result == com::VarType::Void))
        for (const QByteArray &line : comcall::resultLines(result))
            printLine(line);
    for (size_t i : printedAfter)
        for (const QByteArray &line : comcall::resultLines(args[i]))
            printLine(line);
    return result;
}

int dump(const QString &library)
{
    const com::LibraryExports &lib = com::loadLibrary(library);
    if (!lib.typeLib)
        throw com::Error::fromStatus(com::ERROR_PROC_NOT_FOUND_HR, library, QStringLiteral("the library carries no type information"));
    for (const QString &line : com::dumpTypeLib(*lib.typeLib()))
        printLine(line.toUtf8());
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
    // The arguments are taken as bytes before Qt sees them: Qt would decode
    // them lossily and take some ("-style", "-platform") as its own.
    std::vector<QByteArray> tokens;
    for (int i = 1; i < argc; ++i)
        tokens.emplace_back(argv[i]);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    if (tokens.empty()) {
        std::fprintf(stderr, "usage: comcall PROGID|{CLSID} [Prop.]...Member [ARG...] [';' CALL...]\n"
                             "       comcall --dump LIB.so\n");
        return 2;
    }
    try {
        if (tokens.front() == "--dump") {
            if (tokens.size() != 2) {
                std::fprintf(stderr, "usage: comcall --dump LIB.so\n");
                return 2;
            }
            return dump(comcall::argumentText(tokens[1]));
        }
        std::vector<Call> calls;
        try {
            calls = comcall::parseCalls(std::vector<QByteArray>(tokens.begin() + 1, tokens.end()));
        } catch (const std::invalid_argument &e) {
            std::fprintf(stderr, "comcall: %s\n", e.what());
            return 2;
        }
        std::vector<com::Variant> results{com::ComPtr<com::IDispatch>(com::createObject(comcall::argumentText(tokens.front())))};
        for (const Call &call : calls)
            results.push_back(run(call, results));
    } catch (const com::Error &e) {
        std::fprintf(stderr, "error 0x%08X %s: %s\n", quint32(e.status), comcall::outputBytes(e.source).constData(),
                     comcall::outputBytes(e.description).constData());
        return 1;
    }
    return 0;
}
