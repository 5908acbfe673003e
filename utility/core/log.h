// SPDX-License-Identifier: MIT
#pragma once

#include "ilog.h"

namespace brantel {

// A log file of records "date and time, text, blank line" in the ANSI code
// page with CR LF line ends. Nothing stays open between two records.
class Log final : public com::Dispatch<_Log> {
public:
    static constexpr com::Guid clsid = com::guid("{f58135b3-7197-4f79-ab30-40c9f05d45b6}");

    Log();

    qint32 Append(const QString &LogContent, qint32 ErrNumber) override;
    QString Path() override { return m_path; }
    void setPath(const QString &value) override { m_path = value; }
    QString Title() override { return m_title; }
    void setTitle(const QString &value) override { m_title = value; }
    qint32 MaxLogSizeByKB() override { return m_maxKB; }
    void setMaxLogSizeByKB(qint32 value) override { m_maxKB = value; }

    // The library's own log: the library's folder, "BrantelLib".
    static QString libraryTitle() { return QStringLiteral("BrantelLib"); }

private:
    QString m_path;
    QString m_title;
    qint32 m_maxKB = 100;
};

} // namespace brantel
