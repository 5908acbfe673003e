// SPDX-License-Identifier: MIT
#pragma once
// The calls a comcall command line asks for, read from the arguments' bytes.
//
// Every argument reaches the member as the bytes it was given: bytes that are
// not UTF-8 (a GBK file name, say) are kept as lone surrogates, as file names
// are everywhere else, so that the member acts on exactly that name. Inside
// an argument a backslash escapes: "\;" is a ";" (a lone ";" separates
// calls), "\0" a NUL, "\\" a backslash, "\-" a "-" and "\@" an "@" (both
// taken as text, not as a collection or a result); a backslash before
// anything else is an ordinary character, so "dir\file.dwg" stays as typed.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace comcall {

struct Argument {
    enum class Kind {
        Text,        // the text, converted by the parameter's type
        Collection,  // "-": a new empty collection, printed after the call (text
                     // "-" for a parameter that takes no collection)
        Result,      // "@N": what call N gave (0: the first object)
    };
    Kind kind = Kind::Text;
    QString text;
    int result = 0;
};

struct Call {
    enum class Kind {
        Member,  // [@N.][Prop.]...Member ARG...
        Put,     // [@N.][Prop.]...Prop= VALUE
        New,     // new PROGID|{CLSID}: another object, the call's result
    };
    Kind kind = Kind::Member;
    int on = 0;           // the object the path starts from: the result of call N
    QStringList path;     // properties, then the member; for New the class
    std::vector<Argument> args;
};

// The text of one argument: its bytes as a lossless name text, escapes
// resolved.
QString argumentText(const QByteArray &bytes);

// The calls of the command line after the first object's name, in order,
// numbered from 1. Throws std::invalid_argument for a line it cannot read
// (a "@N" that names no earlier call, "new" without a class).
std::vector<Call> parseCalls(const std::vector<QByteArray> &tokens);

} // namespace comcall
