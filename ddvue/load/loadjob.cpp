// SPDX-License-Identifier: MIT
#include "loadjob.h"

#include "ddvue/backends/dwgpreview.h"
#include "platform/filenames/filenames.h"
#include "platform/filenames/filetype.h"
#include "platform/filenames/fileinfo.h"
#include "platform/filenames/regularfile.h"

#include <QEventLoop>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace ddvue {

namespace {

// The release a DWG's first six bytes name ("AC1015" …), read from the open
// file where it stands.
QByteArray releaseMark(const QFile &dwg)
{
    QByteArray mark(6, Qt::Uninitialized);
    const ssize_t n = ::pread(dwg.handle(), mark.data(), size_t(mark.size()), 0);
    mark.resize(std::max<ssize_t>(n, 0));
    return mark;
}

// A file of the load, open for reading (filenames::openRegular): one that
// is not there, or no regular file at all, is missing; one that cannot be
// opened says why.
struct Opened {
    std::shared_ptr<QFile> file;
    Failure failure = Failure::FileMissing;
    QString detail;
};

Opened openToRead(const QString &path)
{
    filenames::RegularFile opened = filenames::openRegular(path);
    Opened out;
    if (opened.notRegular) {
        out.detail = QStringLiteral("not a regular file");
        return out;
    }
    if (!opened) {
        out.failure = opened.error == ENOENT ? Failure::FileMissing : Failure::Unopenable;
        out.detail = QString::fromLocal8Bit(std::strerror(opened.error));
        return out;
    }
    auto file = std::make_shared<QFile>();
    if (!filenames::handOver(opened, *file)) {
        out.failure = Failure::Unopenable;
        out.detail = file->errorString();
        return out;
    }
    out.file = std::move(file);
    return out;
}

// Why a DWG is not shown, by what its converter said.
Failure failureOf(ConversionStatus status)
{
    switch (status) {
    case ConversionStatus::Unavailable:
        return Failure::ConverterMissing;
    case ConversionStatus::Damaged:
        return Failure::DwgDamaged;
    case ConversionStatus::TimedOut:
        return Failure::DwgTimedOut;
    case ConversionStatus::Converted:
    case ConversionStatus::Failed:
        break;
    }
    return Failure::DwgNotConverted;
}

// Why a drawing's DXF is not shown, by what the reader said; a source DXF
// that the reader refuses is damaged, a converted one is the converter's
// fault.
Failure failureOf(ReadStatus status, bool convertedDwg)
{
    switch (status) {
    case ReadStatus::Refused:
        return convertedDwg ? Failure::ConvertedUnreadable : Failure::DxfUnreadable;
    case ReadStatus::TooManyEntities:
        return Failure::TooManyEntities;
    case ReadStatus::TooMuchMemory:
        return Failure::TooMuchMemory;
    case ReadStatus::TimedOut:
        return Failure::DxfTimedOut;
    case ReadStatus::Unavailable:
        return Failure::ReaderMissing;
    case ReadStatus::Read:
    case ReadStatus::Failed:
        break;
    }
    return Failure::ReaderFailed;
}

} // namespace

LoadJob::LoadJob(DwgConverter &converter, DwgConverter &secondConverter, ReaderSetup reader, DxfCache cache)
    : m_converter(converter), m_secondConverter(secondConverter), m_readerSetup(std::move(reader)),
      m_cache(std::move(cache)), m_reader(std::make_unique<ReaderProcess>(m_readerSetup))
{
}

LoadJob::~LoadJob()
{
    m_done = {};
    cancel();
}

void LoadJob::start(const QString &path, Done done)
{
    ++m_runs;
    m_done = std::move(done);
    m_shown = Shown();
    m_shown.path = path;
    m_entry.clear();
    m_scratch.clear();
    m_fromCache = false;
    m_firstFailure.reset();
    m_unreadable.reset();
    m_dxf.reset();
    // The drawing is opened once, here; every step after reads this open
    // file, never the name again.
    Opened source = openToRead(path);
    m_source = source.file;
    if (!m_source) {
        fail(source.failure, source.detail);
    } else if (filenames::upperExtension(path) == u"DXF") {
        m_shown.kind = SourceKind::Dxf;
        read(path, m_source, false);
    } else if (filenames::isDwgName(path)) {
        m_shown.kind = SourceKind::Dwg;
        m_shown.release = releaseMark(*m_source);
        loadDwg();
    } else {
        m_source.reset();
        fail(Failure::UnknownType, {});
    }
}

LoadOutcome LoadJob::run(const QString &path)
{
    std::optional<LoadOutcome> outcome;
    QEventLoop loop;
    start(path, [&](LoadOutcome done) {
        outcome = std::move(done);
        loop.quit();
    });
    if (!outcome)
        loop.exec();
    if (!outcome) // the application is ending
        cancel();
    return std::move(*outcome);
}

void LoadJob::cancel()
{
    ++m_runs;
    m_converter.cancel();
    m_secondConverter.cancel();
    m_reader->cancel();
    if (!m_scratch.isEmpty())
        ::unlink(filenames::encodeName(m_scratch).constData());
    if (m_done) {
        LoadOutcome outcome;
        outcome.failure = Failure::Cancelled;
        finish(std::move(outcome));
    }
}

void LoadJob::stage(LoadStage stage)
{
    if (stageChanged)
        stageChanged(stage);
}

void LoadJob::loadDwg()
{
    struct stat status {};
    ::fstat(m_source->handle(), &status);
    m_entry = m_cache.entryFor(m_shown.path, status);
    if (Opened cached = openToRead(m_entry); cached.file) {
        m_fromCache = true;
        read(m_entry, std::move(cached.file), true);
    } else {
        convert(m_converter, LoadStage::Converting);
    }
}

void LoadJob::convert(DwgConverter &converter, LoadStage step)
{
    m_scratch = m_cache.scratchName();
    if (m_scratch.isEmpty()) {
        fail(Failure::NoCacheFolder, QStringLiteral("the cache folder cannot be made"));
        return;
    }
    stage(step);
    const bool second = &converter == &m_secondConverter;
    // The helper reads the drawing open here, not whatever has its name now.
    const QString drawing = QString::fromLatin1(filenames::descriptorPath(m_source->handle()));
    converter.convert(drawing, m_scratch, [this, second](Conversion done) { converted(done, second); });
}

void LoadJob::converted(const Conversion &conversion, bool second)
{
    const QString scratch = std::exchange(m_scratch, {});
    if (conversion.status == ConversionStatus::Converted) {
        if (!m_cache.commit(scratch, m_entry, conversion.leftOut)) {
            fail(Failure::NoCacheFolder, QStringLiteral("the converted drawing could not be kept"));
            return;
        }
        m_shown.convertedLeftOut = conversion.leftOut;
        readConverted();
        return;
    }
    ::unlink(filenames::encodeName(scratch).constData());
    if (second && m_unreadable) {
        fail(Failure::ConvertedUnreadable, *m_unreadable + QStringLiteral("; then the second converter: ") + conversion.detail);
    } else if (second) {
        // The second converter was a second chance; why the drawing is not
        // shown is what the first one said.
        fail(Failure::DwgNotConverted, m_firstFailure->detail + QStringLiteral("; then: ") + conversion.detail);
    } else if (conversion.status == ConversionStatus::Failed) {
        m_firstFailure = conversion;
        convert(m_secondConverter, LoadStage::ConvertingAgain);
    } else {
        fail(failureOf(conversion.status), conversion.detail);
    }
}

void LoadJob::readConverted()
{
    Opened converted = openToRead(m_entry);
    if (!converted.file) {
        fail(Failure::ConvertedUnreadable, converted.detail);
        return;
    }
    read(m_entry, std::move(converted.file), true);
}

void LoadJob::read(const QString &dxf, std::shared_ptr<QFile> file, bool convertedDwg)
{
    m_shown.dxf = dxf;
    m_dxf = std::move(file);
    stage(LoadStage::Reading);
    m_reader->start(m_dxf->handle(), convertedDwg, [this](ReadOutcome outcome) { readDone(std::move(outcome)); });
}

void LoadJob::readDone(ReadOutcome outcome)
{
    const bool convertedDwg = m_shown.kind == SourceKind::Dwg;
    if (outcome.status == ReadStatus::Read) {
        m_shown.drawing = std::move(outcome.drawing);
        if (m_fromCache) {
            m_shown.convertedLeftOut = m_cache.leftOutOf(m_entry);
            m_cache.touch(m_entry);
        } else if (convertedDwg) {
            m_cache.trim();
        }
        LoadOutcome done;
        done.shown = std::move(m_shown);
        done.dxf = std::move(m_dxf);
        finishSoon(std::move(done));
        return;
    }
    m_dxf.reset();
    if (convertedDwg && outcome.status != ReadStatus::Unavailable) {
        // What cannot be read is no use in the cache.
        m_cache.remove(m_entry);
        const bool unreadable = outcome.status == ReadStatus::Refused;
        if (m_fromCache && (unreadable || outcome.status == ReadStatus::Failed)) {
            // An entry from an earlier conversion: convert again.
            m_fromCache = false;
            convert(m_converter, LoadStage::Converting);
            return;
        }
        if (unreadable && !m_unreadable && !m_firstFailure) {
            // What the first converter wrote cannot be read: the second one
            // writes a DXF of its own.
            m_unreadable = outcome.detail;
            convert(m_secondConverter, LoadStage::ConvertingAgain);
            return;
        }
        if (unreadable) {
            fail(Failure::ConvertedUnreadable,
                 (m_unreadable ? *m_unreadable : m_firstFailure->detail) + QStringLiteral("; then: ") + outcome.detail);
            return;
        }
    }
    fail(failureOf(outcome.status, convertedDwg), outcome.detail);
}

void LoadJob::fail(Failure failure, const QString &detail)
{
    LoadOutcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    // A DWG that cannot be read is shown by its stored preview, if it has
    // one; nothing else is shown of a file that failed.
    if (m_shown.kind == SourceKind::Dwg) {
        m_shown.drawing.reset();
        m_shown.dxf.clear();
        m_shown.preview = storedPreview(m_source->handle());
        if (!m_shown.preview.isNull())
            outcome.shown = std::move(m_shown);
    }
    finishSoon(std::move(outcome));
}

void LoadJob::finish(LoadOutcome outcome)
{
    m_source.reset();
    if (Done done = std::exchange(m_done, {}))
        done(std::move(outcome));
}

// The caller hears of it from the event loop, never from inside start().
void LoadJob::finishSoon(LoadOutcome outcome)
{
    auto result = std::make_shared<LoadOutcome>(std::move(outcome));
    QTimer::singleShot(0, &m_context, [this, result, run = m_runs] {
        // A load started or cancelled since then has its own answer.
        if (run == m_runs)
            finish(std::move(*result));
    });
}

std::optional<Failure> loadNow(Document &document, const QString &path, const LoadSetup &setup, DxfCache cache,
                               QString *detail)
{
    DwgConverter converter(setup.converter), secondConverter(setup.secondConverter);
    LoadJob job(converter, secondConverter, setup.reader, std::move(cache));
    LoadOutcome outcome = job.run(path);
    document.show(std::move(outcome.shown));
    if (detail)
        *detail = outcome.detail;
    return outcome.failure;
}

} // namespace ddvue
