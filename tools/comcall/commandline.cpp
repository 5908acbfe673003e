// SPDX-License-Identifier: MIT
#include "commandline.h"

#include "platform/filenames/filenames.h"

#include <stdexcept>

namespace comcall {

namespace {

// "@N" with N a decimal number; nothing for any other text.
std::optional<int> resultReference(const QString &text)
{
    // A lone "@" is too short to be a reference and stays ordinary text.
    if (text.size() < 2 || text.front() != u'@')
        return std::nullopt;
    bool ok = false;
    const int n = text.mid(1).toInt(&ok);
    // Comparing with the number written back admits one spelling only: "@1" is a reference, while
    // "@01" and "@+1" stay text. A number too large for int clears ok and is text as well.
    return ok && n >= 0 && text.mid(1) == QString::number(n) ? std::optional<int>(n) : std::nullopt;
}

std::invalid_argument badLine(const QString &why) { return std::invalid_argument(why.toStdString()); }

} // namespace

QString argumentText(const QByteArray &bytes)
{
    const QString raw = filenames::toText(bytes);
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        // A backslash at the very end has nothing to escape and is kept. Each continue goes on
        // with the loop past both characters; the default case falls out of the switch and appends
        // the backslash itself, so "a\;b" gives "a;b" and "a\b" is unchanged.
        if (c == u'\\' && i + 1 < raw.size()) {
            switch (raw[i + 1].unicode()) {
            case u'0': text += QChar(0); ++i; continue;
            case u';':
            case u'\\':
            case u'-':
            case u'@': text += raw[i + 1]; ++i; continue;
            default: break;
            }
        }
        text += c;
    }
    return text;
}

std::vector<Call> parseCalls(const std::vector<QByteArray> &tokens)
{
    std::vector<Call> calls;
    Call current;
    bool started = false;
    auto finish = [&] {
        // An empty call, from ";;" or a trailing ";", is dropped here and so uses up no call
        // number.
        if (!started)
            return;
        if (current.kind == Call::Kind::New && current.path.isEmpty())
            throw badLine(QStringLiteral("\"new\" needs a ProgID or {CLSID}"));
        calls.push_back(current);
        current = Call();
        started = false;
    };
    auto checkReference = [&](int n) {
        // Call numbers start at 1; 0 is the first object.
        if (n > int(calls.size()))
            throw badLine(QStringLiteral("@%1 names no earlier call").arg(n));
    };
    for (const QByteArray &token : tokens) {
        // Compared before any escape is resolved, so that "\;" remains an argument.
        if (token == ";") {
            finish();
            continue;
        }
        if (!started) {
            started = true;
            QString member = filenames::toText(token);
            if (member == u"new") {
                current.kind = Call::Kind::New;
                continue;
            }
            if (member.endsWith(u'=')) {
                current.kind = Call::Kind::Put;
                member.chop(1);
            }
            // "@2.Font.Size=" has lost its "=" by now and becomes a Put on result 2 with the path
            // Font, Size.
            QStringList path = member.split(u'.', Qt::SkipEmptyParts);
            if (!path.isEmpty()) {
                if (const std::optional<int> n = resultReference(path.front())) {
                    checkReference(*n);
                    current.on = *n;
                    path.removeFirst();
                }
            }
            current.path = path;
            continue;
        }
        if (current.kind == Call::Kind::New) {
            if (!current.path.isEmpty())
                throw badLine(QStringLiteral("\"new\" takes one class name"));
            // Kept as one piece, not split at the dots, since a ProgID contains dots itself.
            current.path << filenames::toText(token);
            continue;
        }
        Argument a;
        // The raw token decides the kind: "\-" and "\@1" start with a backslash, so they fall
        // through to argumentText and arrive as the texts "-" and "@1".
        if (token == "-") {
            a.kind = Argument::Kind::Collection;
            a.text = QStringLiteral("-"); // for a parameter that takes no collection
        } else if (const std::optional<int> n = resultReference(filenames::toText(token))) {
            checkReference(*n);
            a.kind = Argument::Kind::Result;
            a.result = *n;
        } else {
            a.text = argumentText(token);
        }
        current.args.push_back(a);
    }
    // The last call has no ";" after it, so it is stored here.
    finish();
    return calls;
}

} // namespace comcall
