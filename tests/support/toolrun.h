#pragma once
// Running one of the built tools (regsvr, comcall, …) from build/bin as a
// shell would, and what it printed.

#include <QString>
#include <QStringList>

namespace sketra::test {

struct ToolRun {
    int code = -1; // -1 when it did not end normally within a minute
    QString out;
    QString err;
};

ToolRun runTool(const QString &name, const QStringList &args);

// The absolute path of build/bin/libbrantel.so, as registration records it.
QString brantelLibrary();

} // namespace sketra::test
