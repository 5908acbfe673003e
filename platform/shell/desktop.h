// SPDX-License-Identifier: MIT
#pragma once
// What the desktop does with a document: open it with the application that
// its type is associated with, or let the user choose one ("Open With").
// Behind an interface, so that callers are tested with a fake and never
// start anything on the real desktop.

#include <QString>

#include <memory>

namespace shell {

enum class OpenStatus { Opened, NoApplication, Failed };

struct OpenResult {
    OpenStatus status = OpenStatus::Failed;
    QString message; // why it failed
};

class Desktop {
public:
    virtual ~Desktop() = default;
    // Opens the file (or folder) with the default application of its type.
    virtual OpenResult openWithDefault(const QString &path) = 0;
    // Shows the Open With chooser for the file and returns at once; false
    // when no chooser can be shown (no screen).
    virtual bool chooseApplication(const QString &path) = 0;
};

// The desktop through GIO's associations (desktop files and mimeapps.list);
// the chooser is a small window of our own over GIO's application list.
std::unique_ptr<Desktop> gioDesktop();

// The desktop-file id of the default application for the file's type; empty
// when there is none. A query only: nothing is started.
QString defaultApplicationId(const QString &path);

} // namespace shell
