// SPDX-License-Identifier: MIT
#pragma once
// File names between the kernel and text, without loss.
//
// The kernel's names are bytes; most are UTF-8, but names unpacked from
// archives made on Chinese Windows are often GBK bytes, which are not. Qt's
// own file classes turn such bytes into U+FFFD, after which the name can no
// longer be found, opened or deleted (and its directory listings leave such
// entries out altogether). Here every byte that is not part of a
// valid UTF-8 sequence is kept as the lone surrogate U+DC00 + byte
// (U+DC80 to U+DCFF), as other runtimes do, and turned back into that byte
// on the way to the kernel; so toBytes(toText(b)) == b for every name b.
//
// Every member that lists, opens or changes files goes through this pair.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace filenames {

// The kernel's name as text: UTF-8 decoded, every byte outside a valid
// sequence kept as U+DC00 + byte. Never fails.
QString toText(QByteArrayView bytes);

// The bytes to hand the kernel for a name. Nothing when the text cannot name
// a file: it holds a NUL (the kernel would stop there and act on a shorter
// name) or a surrogate that toText() never makes.
std::optional<QByteArray> toBytes(QStringView name);

// The length of toBytes(name) without building it (a text that can name no
// file counts its units as they come).
qsizetype byteLength(QStringView name);

// True when the text holds a byte kept by toText(): Qt's file classes and
// anything else that encodes names itself would get it wrong.
bool holdsRawBytes(QStringView name);

// The bytes to hand the kernel for `name` (see toBytes). A name that no file
// name can carry (a NUL) gives an empty path, which reaches no file: never
// the file of the part before the NUL.
QByteArray encodeName(QStringView name);

} // namespace filenames
