// SPDX-License-Identifier: MIT
#include "ddvuectrl.h"

#include "ddvue/export/bmpexport.h"
#include "ddvue/export/dwgexport.h"
#include "ddvue/export/dxfexport.h"
#include "ddvue/export/savetarget.h"

#include "platform/com/server.h"

#include <QApplication>
#include <QKeyEvent>

#include <stdexcept>

namespace ddvue {

namespace {

// Carries out the viewer control's operations on shared state: the document, the view that draws
// it, the DXF held for saving and a pointer to the load under way. LoadFile empties that state,
// waits for a job while events run, and fills the state from the outcome; zooming, saving and
// printing work on what it left. Because events run meanwhile, other operations, even a second
// LoadFile, can enter during the wait.
[[noreturn]] void fail(Failure failure, const QString &subject = {}) { throw failureError(failure, subject); }

void failOn(const std::optional<Failure> &failure, const QString &subject)
{
    if (failure)
        fail(*failure, subject);
}

} // namespace

QString CDDVueCtrl::programFolder() { return com::server::moduleFolder(); }

com::IDispatch *CDDVueCtrl::create()
{
    // The cast gives null both for a missing application and for a plain QCoreApplication. Qt
    // aborts the process when a widget is made without a QApplication, so this throws first.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("the DDVue control needs a QApplication");
    return static_cast<_DDDVue *>(new CDDVueCtrl());
}

CDDVueCtrl::CDDVueCtrl(LoadSetup setup, DxfCache cache)
    : m_converter(std::move(setup.converter)), m_secondConverter(std::move(setup.secondConverter)),
      m_reader(std::move(setup.reader)), m_cache(std::move(cache)), m_view(new DrawingView(this)),
      m_progress(new LoadProgress(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // A control that no host has sized yet draws (and saves) at this size.
    resize(800, 600);
    // Qt holds back a hidden widget's resize event until it is shown, so the view gets its size
    // here.
    m_view->setGeometry(rect());
    QObject::connect(m_view, &DrawingView::pointerMoved, m_view, [this](int x, int y) {
        m_sinks.fire(_DDDVueEvents::mouseMove, {com::Variant(qint32(x)), com::Variant(qint32(y))});
    });
    QObject::connect(m_view, &DrawingView::buttonPressed, m_view, [this](int x, int y, int button, int shift) {
        m_sinks.fire(_DDDVueEvents::mouseDown,
                     {com::Variant(qint32(x)), com::Variant(qint32(y)), com::Variant(qint32(button)),
                      com::Variant(qint32(shift))});
    });
}

CDDVueCtrl::~CDDVueCtrl() { m_sinks.clear(); }

void CDDVueCtrl::resizeEvent(QResizeEvent *)
{
    m_view->setGeometry(rect());
    m_progress->setGeometry(rect());
}

void CDDVueCtrl::keyPressEvent(QKeyEvent *event)
{
    // Esc is taken only during a load; otherwise QWidget's default handling ignores it, and it can
    // reach the host's own window.
    if (event->key() == Qt::Key_Escape && m_job) {
        CancelLoad();
        return;
    }
    QWidget::keyPressEvent(event);
}

com::HRESULT CDDVueCtrl::QueryInterface(const com::Guid &id, void **out)
{
    if (!out)
        return com::E_POINTER;
    // Each interface base has its own address in the object and a void pointer carries no type, so
    // the cast must name the interface asked for. Other ids go to the Dispatch base and return
    // before the AddRef below.
    if (id == com::IID_IConnectionPoint) {
        *out = static_cast<com::IConnectionPoint *>(this);
    } else if (id == com::IID_IWidgetControl) {
        *out = static_cast<com::IWidgetControl *>(this);
    } else {
        return com::Dispatch<_DDDVue>::QueryInterface(id, out);
    }
    AddRef();
    return com::S_OK;
}

com::HRESULT CDDVueCtrl::GetConnectionInterface(com::Guid *iid)
{
    if (!iid)
        return com::E_POINTER;
    *iid = _DDDVueEvents::iid;
    return com::S_OK;
}

com::HRESULT CDDVueCtrl::Advise(com::IDispatch *sink, quint32 *cookie) { return m_sinks.advise(sink, cookie); }

com::HRESULT CDDVueCtrl::Unadvise(quint32 cookie) { return m_sinks.unadvise(cookie); }

void CDDVueCtrl::requireDocument() const
{
    // A document can hold just a stored preview and pass this test; operations that need the
    // drawing itself ask hasDrawing as well.
    if (m_document.isEmpty())
        fail(Failure::NoDrawing);
}

// The load runs through the event loop while this call waits in a loop of
// its own; a newer load, CancelLoad or the application's end ends it.
void CDDVueCtrl::LoadFile(const QString &FileName)
{
    // The host may let go of the control while events run.
    const com::ComPtr<_DDDVue> alive(static_cast<_DDDVue *>(this));
    // The earlier load waits further down this same stack, so its LoadFile goes on only after this
    // call has ended.
    if (m_job)
        m_job->cancel();
    m_lastDetail.clear();
    m_document.clear();
    m_shownDxf.reset();
    m_view->setDocument(&m_document);

    LoadJob job(m_converter, m_secondConverter, m_reader, m_cache);
    job.stageChanged = [this](LoadStage stage) { m_progress->setStage(stage); };
    m_job = &job;
    m_progress->begin(FileName);
    LoadOutcome outcome = job.run(FileName);
    // Only the newest load clears the pointer. If load B starts while A waits, m_job goes from A
    // to B to null; when A resumes it no longer matches, and A leaves the progress display alone.
    if (m_job == &job) {
        m_job = nullptr;
        m_progress->end();
    }

    m_lastDetail = outcome.detail;
    // Throws before the document is touched, since a newer load may already have put its drawing
    // there.
    if (outcome.failure == Failure::Cancelled)
        fail(Failure::Cancelled, FileName);
    // Worked out before the move below, which may leave outcome.shown without its preview.
    const bool preview = outcome.failure && !outcome.shown.preview.isNull();
    m_document.show(std::move(outcome.shown));
    m_shownDxf = std::move(outcome.dxf);
    m_view->setDocument(&m_document);
    if (outcome.failure) {
        com::Error error = failureError(*outcome.failure, FileName);
        if (preview)
            error.description += QString::fromUtf8(previewShownNote);
        throw error;
    }
}

void CDDVueCtrl::CancelLoad()
{
    // The pointer stays set here: LoadFile clears it once run has returned.
    if (m_job)
        m_job->cancel();
}

qint32 CDDVueCtrl::EntitiesLeftOut()
{
    // The count is capped, not cut: 3000000000 is reported as 2147483647, where a bare cast would
    // give a negative number.
    return qint32(std::min<qint64>(m_document.leftOut(), std::numeric_limits<qint32>::max()));
}

void CDDVueCtrl::ClearView()
{
    // A load cancelled here throws in LoadFile before it fills the document, so the view stays
    // clear.
    CancelLoad();
    m_document.clear();
    m_shownDxf.reset();
    m_view->setDocument(&m_document);
}

void CDDVueCtrl::ZoomIn(double Factor)
{
    if (!m_document.isEmpty())
        m_view->zoomBy(Factor);
}

void CDDVueCtrl::ZoomOut(double Factor)
{
    // The caller passes the factor to multiply by (0.67 makes it smaller).
    if (!m_document.isEmpty())
        m_view->zoomBy(Factor);
}

void CDDVueCtrl::SetMode(qint16 Mode)
{
    switch (Mode) {
    case 1:
        // The parameter hides the enum's name, but a lookup before :: skips variables, so
        // Mode::Pan still finds the type.
        m_view->setMode(Mode::Pan);
        break;
    case 2:
        if (!m_document.isEmpty())
            m_view->zoomExtents();
        break;
    case 3:
        m_view->previous();
        break;
    case 4:
        m_view->setMode(Mode::ZoomWindow);
        break;
    default:
        fail(Failure::BadMode, QString::number(Mode));
    }
}

bool CDDVueCtrl::ClientToDrawing(double X, double Y, double &DrawingX, double &DrawingY)
{
    if (!m_document.hasDrawing())
        return false;
    const QPointF p = m_view->viewport().toDrawing(QPointF(X, Y));
    DrawingX = p.x();
    DrawingY = p.y();
    return true;
}

void CDDVueCtrl::SaveAsBmp(QString &FileName)
{
    requireDocument();
    failOn(refuseTarget(FileName, m_document.path()), FileName);
    failOn(saveBmp(m_view->render(), FileName), FileName);
}

void CDDVueCtrl::SaveAsDxf(QString &FileName, qint32, qint32)
{
    requireDocument();
    if (!m_document.hasDrawing())
        fail(Failure::NoDxfSource, m_document.path());
    failOn(refuseTarget(FileName, m_document.path()), FileName);
    failOn(saveDxf(m_shownDxf.get(), FileName), FileName);
}

void CDDVueCtrl::SaveAsDwg(QString &FileName, qint32 Version)
{
    requireDocument();
    // The version is tested before the source kind, so an unknown code is reported for a DXF
    // source too.
    if (!releaseOfCode(Version))
        fail(Failure::BadVersion, QString::number(Version));
    if (m_document.kind() != SourceKind::Dwg)
        fail(Failure::NoDwgWriter, FileName);
    failOn(saveDwg(m_document.path(), m_document.release(), FileName, Version), FileName);
}

void CDDVueCtrl::SaveAsDwf(QString &FileName, qint32, qint32)
{
    requireDocument();
    fail(Failure::NoDwfWriter, FileName);
}

void CDDVueCtrl::Print(bool ShowDialog, bool ViewOnly, bool FitToPage)
{
    requireDocument();
    const PrintRequest request{ShowDialog, ViewOnly, FitToPage};
    // The view's own painting code draws the page, with the page's viewport in place of the one on
    // screen.
    failOn(printDrawing(request, m_printSetup, this, m_view->viewport(), m_document.extents(),
                        [this](QPainter &painter, const Viewport &page) { m_view->paintDocument(painter, page); }),
           m_document.path());
}

} // namespace ddvue
