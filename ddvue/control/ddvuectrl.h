// SPDX-License-Identifier: MIT
#pragma once
// CDDVueCtrl: the drawing viewer control ("DDVueLib.DDVue"), a Qt widget
// behind the dispatch interface `_DDDVue`. It holds the document, the view
// that fills it and the DWG helper; it raises `_DDDVueEvents` to the sinks
// that a host advised, and hands a host its widget through IWidgetControl.
//
// Operation 1 returns once the drawing is shown or has failed, as its
// callers expect; meanwhile the conversion and the reading run in processes
// of their own and the event loop goes on, so the host's windows keep
// working. The control shows that it is opening the drawing; Esc in the
// control, or CancelLoad from the host, ends the load.
//
// Print switches (operation 49): ShowDialog lets the user choose the
// printer first; ViewOnly prints what the view shows instead of the whole
// drawing; FitToPage makes it as large as the page allows instead of
// printing at the view's scale.

#include "iddvue.h"

#include "ddvue/backends/dwgconverter.h"
#include "ddvue/backends/dxfcache.h"
#include "ddvue/document/document.h"
#include "ddvue/export/printout.h"
#include "ddvue/load/loadsetup.h"
#include "ddvue/view/drawingview.h"

#include "ddvue/control/loadprogress.h"

#include "platform/com/connection.h"

#include <QWidget>

namespace ddvue {

class CDDVueCtrl final : public QWidget,
                         public com::Dispatch<_DDDVue>,
                         public com::IConnectionPoint,
                         public com::IWidgetControl {
public:
    static constexpr com::Guid clsid = com::guid("{71453D21-CF02-4EA3-8D45-47972A9AB8C6}");

    explicit CDDVueCtrl(LoadSetup setup = LoadSetup::fromEnvironment(programFolder()), DxfCache cache = DxfCache());
    ~CDDVueCtrl() override;

    // _DDDVue
    void LoadFile(const QString &FileName) override;
    void ClearView() override;
    void ZoomIn(double Factor) override;
    void ZoomOut(double Factor) override;
    void SaveAsDwg(QString &FileName, qint32 Version) override;
    void SaveAsDxf(QString &FileName, qint32 Version, qint32 Precision) override;
    void SaveAsBmp(QString &FileName) override;
    bool ClientToDrawing(double X, double Y, double &DrawingX, double &DrawingY) override;
    void SaveAsDwf(QString &FileName, qint32 Version, qint32 Format) override;
    void SetMode(qint16 Mode) override;
    void Print(bool ShowDialog, bool ViewOnly, bool FitToPage) override;
    void CancelLoad() override;
    qint32 EntitiesLeftOut() override;

    // IUnknown, for all three interfaces.
    com::HRESULT QueryInterface(const com::Guid &id, void **out) override;
    quint32 AddRef() override { return com::Dispatch<_DDDVue>::AddRef(); }
    quint32 Release() override { return com::Dispatch<_DDDVue>::Release(); }
    // IConnectionPoint
    com::HRESULT GetConnectionInterface(com::Guid *iid) override;
    com::HRESULT Advise(com::IDispatch *sink, quint32 *cookie) override;
    com::HRESULT Unadvise(quint32 cookie) override;
    // IWidgetControl
    QWidget *widget() override { return this; }

    // For hosts in the same code and for tests.
    const Document &document() const { return m_document; }
    DrawingView &view() { return *m_view; }
    DwgConverter &converter() { return m_converter; }
    DwgConverter &secondConverter() { return m_secondConverter; }
    void setPrintSetup(PrintSetup setup) { m_printSetup = std::move(setup); }
    void setReadLimit(std::chrono::milliseconds limit) { m_reader.limit = limit; }
    void setCache(DxfCache cache) { m_cache = std::move(cache); }
    // The reader program of the loads that start from now on.
    void setReader(ReaderSetup reader) { m_reader = std::move(reader); }
    bool loading() const { return m_job != nullptr; }
    const LoadProgress &progress() const { return *m_progress; }
    // What the last failed load said beyond its message (GDAL's or the
    // helper's words).
    const QString &lastDetail() const { return m_lastDetail; }

    // The folder this control was loaded from.
    static QString programFolder();
    // The class factory's creator: the control needs a QApplication.
    static com::IDispatch *create();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void requireDocument() const;

    DwgConverter m_converter;
    DwgConverter m_secondConverter;
    ReaderSetup m_reader;
    DxfCache m_cache;
    Document m_document;
    // The DXF of what is shown, held open for saving it.
    std::shared_ptr<QFile> m_shownDxf;
    LoadJob *m_job = nullptr; // the load under way
    DrawingView *m_view = nullptr;
    LoadProgress *m_progress = nullptr;
    com::EventSinks m_sinks;
    PrintSetup m_printSetup = printDialog();
    QString m_lastDetail;
};

} // namespace ddvue
