// SPDX-License-Identifier: MIT
#include "thumbnailctrl.h"

#include <QApplication>
#include <QPainter>

#include <stdexcept>

namespace thumbnail {

// Passes the calls of the dispatch interface on to the pipeline, and keeps only the ground colour
// as written and a modified flag. The pipeline and the two last-error getters share one LastError
// object. A colour is unpacked with red in its lowest byte, so 0x000000FF becomes (255, 0, 0), and
// the top byte is dropped.
QColor colourOf(com::OleColor colour)
{
    const quint32 v = colour.value;
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

CThumbNailCtrl::CThumbNailCtrl(LastError &lastError) : m_last(lastError), m_pipeline(lastError)
{
    // Members are all initialised by now, so m_ground already holds its default although it is
    // declared after m_pipeline. Without this call the two could disagree until the first write of
    // the property.
    m_pipeline.setGround(colourOf(m_ground));
}

com::IDispatch *CThumbNailCtrl::create()
{
    // The cast gives null both when there is no application object and when it is a plain
    // QCoreApplication. Constructing a QWidget then would abort the process, so an exception is
    // thrown first.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        throw std::runtime_error("the ThumbNail control needs a QApplication");
    return new CThumbNailCtrl();
}

void CThumbNailCtrl::setclrGroundColor(com::OleColor value)
{
    // Kept as written, so the getter returns the full value, including the top byte that colourOf
    // drops.
    m_ground = value;
    m_pipeline.setGround(colourOf(value));
    m_modified = true;
}

void CThumbNailCtrl::setbDwgBlackGround(bool value)
{
    // No copy is kept here: the getter asks the pipeline, so the two cannot drift apart.
    m_pipeline.setDwgBlackGround(value);
    m_modified = true;
}

bool CThumbNailCtrl::GetFileIcon(const QString &strInFileName, const QString &strOutFileName, PicOutFormat lExtFlag,
                                 IconSize bIsLargIcon)
{
    return m_pipeline.getFileIcon(strInFileName, strOutFileName, qint32(lExtFlag), qint32(bIsLargIcon));
}

bool CThumbNailCtrl::GetThumbNail(const QString &strInFileName, const QString &strOutFileName, qint32 iWidth,
                                  qint32 iHeight, PicOutFormat lExtFlag)
{
    return m_pipeline.getThumbNail(strInFileName, strOutFileName, iWidth, iHeight, qint32(lExtFlag));
}

void CThumbNailCtrl::AboutBox()
{
    throw com::Error::fromStatus(com::DISP_E_MEMBERNOTFOUND, QStringLiteral("AboutBox"));
}

void CThumbNailCtrl::paintEvent(QPaintEvent *)
{
    // The control has no face of its own: the host never shows it.
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // An outline is drawn one pixel past its rectangle at the right and bottom: at width 100 the
    // ellipse is 99 wide and its last column is 99, still inside.
    painter.drawEllipse(rect().adjusted(0, 0, -1, -1));
}

} // namespace thumbnail
