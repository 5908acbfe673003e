// SPDX-License-Identifier: MIT
#pragma once
// Names that are not UTF-8, as drawings copied from Chinese Windows bring
// them: 测试 in GBK bytes, and beside such a file the decoy that a program
// reaches when it turns those bytes into U+FFFD on the way to the kernel.
// Files are made, read and looked at by their bytes, never through Qt's
// file classes (which would take the decoy themselves).

#include <QByteArray>
#include <QString>

#include <optional>

namespace sketra::test::bytenames {

// 测试 in GBK: four bytes, none of them a valid UTF-8 sequence.
inline const QByteArray gbkTest = QByteArrayLiteral("\xb2\xe2\xca\xd4");

// The name's text as the kernel's bytes give it (platform/filenames).
QString text(const QByteArray &bytes);

// The U+FFFD spelling of the same bytes: every byte that is not UTF-8 as
// EF BF BD, which is what QFile::encodeName makes of text().
QByteArray decoyOf(const QByteArray &bytes);

// A bash word that stands for exactly these bytes: $'\xNN…'.
QByteArray shellWord(const QByteArray &bytes);

struct ShellRun {
    int code = -1;
    QByteArray out, err;
};
// Runs the command (its words already made) in bash, as a user types it.
ShellRun inBash(const QByteArray &line);

bool write(const QByteArray &path, const QByteArray &content);
std::optional<QByteArray> read(const QByteArray &path);
bool exists(const QByteArray &path);

} // namespace sketra::test::bytenames
