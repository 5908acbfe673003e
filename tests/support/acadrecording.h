// SPDX-License-Identifier: MIT
#pragma once
// The AutoCAD stand-in for tests (acadrecorder/): registering it under some
// of AutoCAD's class names and reading the calls it wrote down.

#include "platform/com/running.h"

#include <QString>
#include <QStringList>

namespace sketra::test {

// The absolute path of build/tests/libacadrecorder.so.
QString acadRecorderLibrary();

// Registers the stand-in and keeps only the class names "AutoCAD.Application."
// + each suffix ("14", "16.2", …) under the classes root; an empty list
// leaves none. Returns False when registration failed.
bool registerAcadReleases(const QStringList &suffixes);

// Where the stand-in writes its calls while the object lives
// ($SKETRA_TEST_ACAD_LOG), a fresh file in `folder`.
class AcadCallLog {
public:
    explicit AcadCallLog(const QString &folder);
    ~AcadCallLog();
    AcadCallLog(const AcadCallLog &) = delete;
    AcadCallLog &operator=(const AcadCallLog &) = delete;

    // The calls so far, one a line.
    QStringList calls() const;
    void clear() const;

private:
    QString m_path;
    QByteArray m_saved;
};

// An instance of a release ("16.2") made from the stand-in and registered
// as that class's running object while this lives.
class RunningAcad {
public:
    explicit RunningAcad(const QString &suffix);
    com::IDispatch *app() const { return m_app.get(); }

private:
    com::ComPtr<com::IDispatch> m_app;
    com::RunningRegistration m_registration;
};

} // namespace sketra::test
