// SPDX-License-Identifier: MIT
#pragma once
// GDAL as the control uses it: only the DXF driver is registered, and while
// a `GdalSession` lives, nothing GDAL reports reaches stderr. What went
// wrong is read back from the session and becomes the operation's failure.

#include <QByteArray>
#include <QString>

#include <memory>

class GDALDataset;

namespace ddvue {

struct DatasetCloser {
    void operator()(GDALDataset *dataset) const;
};
using Dataset = std::unique_ptr<GDALDataset, DatasetCloser>;

// Opens a DXF file for reading with the DXF driver alone; `gdalName` is the
// name as GDAL opens it (the file name's bytes, or a /vsimem/ name). Call
// inside a session; nothing when GDAL cannot open it.
Dataset openDxf(const QByteArray &gdalName);

// Where set, called when GDAL cannot have memory it must have (a fatal
// failure: GDAL ends the process right after), so that the process can say
// why it ends.
void setFatalOutOfMemoryHandler(void (*handler)());

class GdalSession {
public:
    GdalSession();
    ~GdalSession();
    GdalSession(const GdalSession &) = delete;
    GdalSession &operator=(const GdalSession &) = delete;

    // GDAL raised a failure (not a mere warning) inside this session.
    bool failed() const { return m_failures > 0; }
    // How many failures GDAL raised inside this session.
    qint64 failures() const { return m_failures; }
    // The first failure's text, or the last warning's; empty when none.
    QString message() const { return m_message; }
    // GDAL could not have the memory it asked for.
    bool outOfMemory() const { return m_outOfMemory; }

    // Called by GDAL's error handler; `failure` for a failure, false for a
    // warning.
    void take(bool failure, const char *message, bool outOfMemory = false);

private:
    qint64 m_failures = 0;
    bool m_outOfMemory = false;
    QString m_message;
};

} // namespace ddvue
