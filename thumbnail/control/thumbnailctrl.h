// SPDX-License-Identifier: MIT
#pragma once
// CThumbNailCtrl: the control ThumbNail ("THUMBNAIL.ThumbNailCtrl.1"), a Qt
// widget behind the dispatch interface `_DThumbNail`. The host keeps it
// hidden and calls GetThumbNail; the work is the pipeline's.
//
// Nothing of the control is saved or restored: a reloaded control is white
// and draws DWG previews as they are. While a control lives, error boxes
// of the libraries its readers load are refused (errorwindows.h).

#include "errorwindows.h"
#include "idthumbnail.h"

#include "thumbnail/pipeline/thumbnailer.h"

#include <QWidget>

namespace thumbnail {

class CThumbNailCtrl final : public QWidget, public com::Dispatch<_DThumbNail> {
public:
    static constexpr com::Guid clsid = com::guid("{AC86501A-1B25-4471-8A50-DBCDDDD67A35}");
    // Status bits a container reads: recompose on resize, cannot link
    // inside, inside out, activate when visible, set client site first.
    static constexpr quint32 miscStatus = 0x20191;
    // The library's bitmap resource that containers show in their toolbox.
    static constexpr int toolboxBitmap = 1;
    static QString typeName() { return QStringLiteral("ThumbNail Control"); }
    static constexpr quint32 persistedVersion = 0x00010000;
    static constexpr com::OleColor defaultGround{0x00FFFFFF};

    explicit CThumbNailCtrl(LastError &lastError = LastError::processWide());

    com::OleColor clrGroundColor() override { return m_ground; }
    void setclrGroundColor(com::OleColor value) override;
    bool bDwgBlackGround() override { return m_pipeline.dwgBlackGround(); }
    void setbDwgBlackGround(bool value) override;
    bool GetFileIcon(const QString &strInFileName, const QString &strOutFileName, PicOutFormat lExtFlag,
                     IconSize bIsLargIcon) override;
    bool GetThumbNail(const QString &strInFileName, const QString &strOutFileName, qint32 iWidth, qint32 iHeight,
                      PicOutFormat lExtFlag) override;
    qint32 GetLastErrorCode() override { return m_last.takeCode(); }
    qint32 GetLastErrorLevel() override { return m_last.takeLevel(); }
    void AboutBox() override;

    // A property was written since the control was made.
    bool isModified() const { return m_modified; }
    const QString &currentInput() const { return m_pipeline.currentInput(); }

    // The class factory's creator: the control needs a QApplication.
    static com::IDispatch *create();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ErrorWindowRefusal m_refusal;
    LastError &m_last;
    Thumbnailer m_pipeline;
    com::OleColor m_ground = defaultGround;
    bool m_modified = false;
};

// An OLE colour (0x00BBGGRR) as the colour it names.
QColor colourOf(com::OleColor colour);

} // namespace thumbnail
