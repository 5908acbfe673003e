#include "document.h"

#include "ddvue/backends/dwgpreview.h"
#include "ddvue/backends/guardedread.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace ddvue {

bool isRegularFile(const QString &path)
{
    struct stat info {};
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

QByteArray releaseMark(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return {};
    return file.read(6);
}

} // namespace

Document::Document(DwgConverter &converter, DxfCache cache) : m_converter(converter), m_cache(std::move(cache)) {}

void Document::clear()
{
    m_kind = SourceKind::None;
    m_path.clear();
    m_dxf.clear();
    m_release.clear();
    m_drawing.reset();
    m_preview = QImage();
}

QRectF Document::extents() const
{
    if (m_drawing)
        return m_drawing->extents();
    if (!m_preview.isNull())
        return QRectF(0, 0, m_preview.width(), m_preview.height());
    return {};
}

std::optional<Failure> Document::readFrom(const QString &dxf, QString &detail, bool everyLayer)
{
    GuardedRead read = readDxfGuarded(QFile::encodeName(dxf), everyLayer, m_readLimit);
    detail = read.error;
    if (!read.drawing)
        return read.timedOut ? Failure::DxfTimedOut : Failure::DxfUnreadable;
    m_drawing = std::move(read.drawing);
    m_dxf = dxf;
    return std::nullopt;
}

std::optional<Failure> Document::load(const QString &path, QString *detail)
{
    QString words;
    clear();
    std::optional<Failure> failure;
    const QString type = QFileInfo(path).suffix().toUpper();
    if (!isRegularFile(path)) {
        failure = Failure::FileMissing;
    } else if (type == u"DXF") {
        m_kind = SourceKind::Dxf;
        m_path = path;
        failure = readFrom(path, words, false);
    } else if (type == u"DWG") {
        m_kind = SourceKind::Dwg;
        m_path = path;
        m_release = releaseMark(path);
        failure = loadDwg(path, words);
    } else {
        failure = Failure::UnknownType;
    }
    if (failure && !hasPreview())
        clear();
    if (detail)
        *detail = words;
    return failure;
}

std::optional<Failure> Document::loadDwg(const QString &path, QString &detail)
{
    const QString entry = m_cache.entryFor(path);
    if (!entry.isEmpty() && isRegularFile(entry)) {
        if (readFrom(entry, detail, true) == std::nullopt)
            return std::nullopt;
        QFile::remove(entry);
    }
    std::optional<Failure> failure;
    const QString scratch = m_cache.scratchName();
    if (entry.isEmpty() || scratch.isEmpty()) {
        failure = Failure::DwgNotConverted;
        detail = QStringLiteral("the cache folder cannot be made");
    } else {
        const Conversion done = m_converter.convert(path, scratch);
        detail = done.detail;
        switch (done.status) {
        case ConversionStatus::Converted:
            if (m_cache.commit(scratch, entry) && readFrom(entry, detail, true) == std::nullopt) {
                m_cache.trim();
                return std::nullopt;
            }
            QFile::remove(entry);
            failure = Failure::DwgNotConverted;
            break;
        case ConversionStatus::Unavailable:
            failure = Failure::ConverterMissing;
            break;
        case ConversionStatus::TimedOut:
            failure = Failure::DwgTimedOut;
            break;
        case ConversionStatus::Failed:
            failure = Failure::DwgNotConverted;
            break;
        }
        QFile::remove(scratch);
    }
    m_drawing.reset();
    m_dxf.clear();
    m_preview = storedPreview(path);
    return failure;
}

} // namespace ddvue
