// SPDX-License-Identifier: MIT
#pragma once
// A folder held open by its bytes, whose files a child process reaches by a
// path of plain ASCII.
//
// A program started through QProcess, and a program that treats its
// arguments as UTF-8 text (Node), cannot be given a path whose bytes are
// not UTF-8: the bytes turn into "?" or U+FFFD on the way. The folder held
// here is reached instead as "/proc/self/fd/N/": the kernel resolves that
// in the child to the very folder the parent opened, whatever its name's
// bytes.
//
// A path for the program to run works as it is: the kernel resolves it when
// the program starts, before the descriptor closes. A path that the started
// program opens itself (a script given to Node) needs the descriptor to
// stay open in it: call keepInChild() in the child, before the program runs
// (QProcess::setChildProcessModifier).

#include <QString>
#include <QStringView>

#include <functional>

namespace filenames {

class HeldFolder {
public:
    // Opens `folder` (a text of filenames.h) when its name holds bytes that
    // are not UTF-8; any other folder is reached by its own path, and
    // nothing is held.
    explicit HeldFolder(QStringView folder);
    ~HeldFolder();
    HeldFolder(const HeldFolder &) = delete;
    HeldFolder &operator=(const HeldFolder &) = delete;

    // The path by which a child started while this object lives reaches
    // `name` (a relative path) in the folder: the folder's own path, or
    // "/proc/self/fd/N/" followed by `name`. Empty when the folder could not
    // be opened.
    QString pathFor(QStringView name) const;

    // What to run in the child, after the fork and before the program runs,
    // to let the descriptor live on in the program (a QProcess child
    // modifier); it does nothing when nothing is held, and does only what
    // is safe between fork and exec. It needs no HeldFolder to be alive.
    std::function<void()> keepInChild() const;

private:
    QString m_folder;
    int m_fd = -1;
    bool m_held = false;
};

} // namespace filenames
