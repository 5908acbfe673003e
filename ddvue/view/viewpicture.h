// SPDX-License-Identifier: MIT
#pragma once
// The view's last painted picture, kept so that a pan moves it and paints
// only the strips it uncovers; any other change of view paints it anew.

#include "scenepainter.h"
#include "viewport.h"

#include <QImage>

namespace ddvue {

class ViewPicture {
public:
    // The picture of `drawing` through `view`.
    const QImage &paint(ScenePainter &painter, const Drawing &drawing, const Viewport &view);
    // Forgets the picture (the drawing changed).
    void clear() { m_valid = false; }

private:
    QImage m_image;
    Viewport m_view;
    const Drawing *m_drawing = nullptr;
    bool m_valid = false;
};

} // namespace ddvue
