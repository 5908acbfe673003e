#pragma once
// The file the control shows: a DXF read as it is, or a DWG read through
// its DXF (converted by the helper, kept in the cache). A DWG that cannot be
// converted is shown by the preview picture stored in it, and the load still
// fails, so that the caller can say so.

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/backends/dxfcache.h"
#include "ddvue/document/drawing.h"
#include "ddvue/errors.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <chrono>
#include <optional>

namespace ddvue {

enum class SourceKind { None, Dxf, Dwg };

class Document {
public:
    Document(DwgConverter &converter, DxfCache cache);

    // Replaces what is shown by the file at `path`. Nothing on success;
    // the failure otherwise, with the helper's or GDAL's words in `detail`.
    std::optional<Failure> load(const QString &path, QString *detail = nullptr);
    void clear();

    SourceKind kind() const { return m_kind; }
    const QString &path() const { return m_path; }
    // The DXF the drawing was read from: the source itself or the cache entry.
    const QString &dxfPath() const { return m_dxf; }
    // The first six bytes of a DWG ("AC1015" …); empty for a DXF.
    const QByteArray &release() const { return m_release; }

    bool hasDrawing() const { return m_drawing.has_value(); }
    const Drawing &drawing() const { return *m_drawing; }
    bool hasPreview() const { return !m_preview.isNull(); }
    const QImage &preview() const { return m_preview; }
    bool isEmpty() const { return !hasDrawing() && !hasPreview(); }
    // How long reading a DXF may take before it is abandoned.
    void setReadLimit(std::chrono::milliseconds limit) { m_readLimit = limit; }
    // What "zoom extents" shows: the drawing's extents or the picture's
    // rectangle; empty when nothing is shown.
    QRectF extents() const;

private:
    std::optional<Failure> loadDwg(const QString &path, QString &detail);
    // Reads the DXF of a drawing; nothing when it holds one, else why not
    // (unreadable, or the reader ran out of time).
    std::optional<Failure> readFrom(const QString &dxf, QString &detail, bool everyLayer);

    DwgConverter &m_converter;
    DxfCache m_cache;
    SourceKind m_kind = SourceKind::None;
    QString m_path;
    QString m_dxf;
    QByteArray m_release;
    std::optional<Drawing> m_drawing;
    QImage m_preview;
    std::chrono::milliseconds m_readLimit{30000};
};

// True when `path` names a regular file (a FIFO, a device or a folder named
// like a drawing is refused before anything is read from it).
bool isRegularFile(const QString &path);

} // namespace ddvue
