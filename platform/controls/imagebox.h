// SPDX-License-Identifier: MIT
#pragma once
// A small image box: shows one picture at a zoom factor (1 for natural size,
// a fraction to shrink). The box takes the size of its picture times the
// zoom; its owner moves it to where it wants it. The picture is drawn scaled
// at paint time, never resampled into a second copy.

#include <QImage>
#include <QWidget>

namespace controls {

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget *parent = nullptr);

    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    void clear();

    void setZoom(double zoom);
    double zoom() const { return m_zoom; }
    // The picture's size times the zoom, rounded.
    QSize scaledSize() const;

    QSize sizeHint() const override { return scaledSize(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QImage m_picture;
    double m_zoom = 1.0;
};

} // namespace controls
