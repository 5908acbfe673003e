// SPDX-License-Identifier: MIT
#pragma once
// The work of the control's two image methods, without the control:
//
// GetThumbNail: check the names (raising the control's errors), choose the
// reader by the input's extension, fall back to the file type's icon, fit
// the image into a frame of the background colour and write it: as BMP
// directly, in any other format through the picture converter by way of a
// temporary folder of our own.
//
// GetFileIcon: the file type's icon, 32 × 32 or 16 × 16, written the same way.
//
// Every output is written whole or not at all.

#include "thumbnail/lasterror.h"
#include "thumbnail/output/wholefile.h"
#include "thumbnail/readers/reader.h"

#include <QColor>
#include <QString>

namespace thumbnail {

class Thumbnailer {
public:
    explicit Thumbnailer(LastError &lastError) : m_last(lastError) {}

    QColor ground() const { return m_ground; }
    void setGround(QColor colour) { m_ground = colour; }
    bool dwgBlackGround() const { return m_dwgBlackGround; }
    void setDwgBlackGround(bool on) { m_dwgBlackGround = on; }

    // Throw com::Error for the control's errors; false for every other failure.
    bool getThumbNail(const QString &strInFileName, const QString &strOutFileName, qint32 iWidth, qint32 iHeight,
                      qint32 lExtFlag);
    bool getFileIcon(const QString &strInFileName, const QString &strOutFileName, qint32 lExtFlag,
                     qint32 bIsLargIcon);

    // The input of the last call that got past its checks.
    const QString &currentInput() const { return m_currentInput; }

    // Largest frame made, in pixels.
    static constexpr qint64 maxFramePixels = qint64(1) << 26;

private:
    ReadResult render(const Probe &probe, int width, int height, const QString &given);
    // A BMP output whose folder is missing gets it made first (Make), or is
    // not written (AsItIs).
    enum class OutputFolder { Make, AsItIs };
    bool writeOutput(const QImage &image, const QString &out, qint32 lExtFlag, const QString &given,
                     OutputFolder folder);
    bool written(WriteStatus status, const QString &given);
    // Makes the output's folder when the output is not there; raises the
    // control's error when the folder cannot be made.
    void makeOutputFolder(const QString &out);

    LastError &m_last;
    QColor m_ground = Qt::white;
    bool m_dwgBlackGround = false;
    QString m_currentInput;
};

} // namespace thumbnail
