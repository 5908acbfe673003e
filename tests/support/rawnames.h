// SPDX-License-Identifier: MIT
#pragma once
// Names as they arrive from Chinese Windows: GBK bytes, which are not UTF-8,
// each beside a decoy whose name is the U+FFFD spelling of the same bytes
// (what Qt's own name encoding makes of them). A member that loses the bytes
// reaches the decoy; one that keeps them never touches it. Files are made,
// read and looked at here by their bytes, never through Qt's file classes
// (which would take the decoy themselves).

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace sketra::test {

// GBK names, none of them valid UTF-8 (many GBK names happen to be, 图纸
// among them).
inline const QByteArray kGbkTest("\xB2\xE2\xCA\xD4");  // 测试
inline const QByteArray kGbkChina("\xD6\xD0\xB9\xFA"); // 中国
inline const QByteArray kGbkProgram("\xB3\xCC\xD0\xF2"); // 程序
// 复件, the prefix Chinese Windows gives a copy's name ("复件 a.dwg").
inline const QByteArray kGbkCopyOf("\xB8\xB4\xBC\xFE");
// 图纸, whose middle bytes happen to be valid UTF-8.
inline const QByteArray kGbkDrawings("\xCD\xBC\xD6\xBD");

// The name's text as the kernel's bytes give it (platform/filenames).
QString textOf(const QByteArray &bytes);
// The bytes a lossy encoding gives for the name kept as text: every byte
// that is not UTF-8 as EF BF BD.
QByteArray decoyOf(const QByteArray &bytes);

// A bash word that stands for exactly these bytes: $'\xNN…'.
QByteArray shellWord(const QByteArray &bytes);
struct ShellRun {
    int code = -1;
    QByteArray out, err;
};
// Runs the line (its words already made) in bash, as a user types it.
ShellRun inBash(const QByteArray &line);

// Writes the file whole with these permissions; a failure fails the test.
void writeBytes(const QByteArray &path, const QByteArray &content, mode_t mode = 0644);
// The whole content of a file named by bytes; empty when it cannot be read.
QByteArray contentOf(const QByteArray &path);
// True when anything (a file, a folder, a dangling link) has the name.
bool there(const QByteArray &path);

} // namespace sketra::test
