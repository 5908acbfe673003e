// SPDX-License-Identifier: MIT
#pragma once
// A packed R-tree over the boxes of a drawing's entities, built once by
// sort-tile-recursive packing. The view asks it for the entities that meet
// the visible rectangle, so a zoomed-in redraw touches only what it shows.

#include <QRectF>

#include <algorithm>
#include <vector>

namespace ddvue {

class SpatialIndex {
public:
    // boxes[i] belongs to entity i.
    void build(const std::vector<QRectF> &boxes);
    // Fills `into` with the number of every entity whose box meets `area`,
    // in ascending order (the drawing's own order, so later entities still
    // cover earlier ones).
    void query(const QRectF &area, std::vector<quint32> &into) const;
    std::size_t size() const { return m_count; }

private:
    struct Node {
        QRectF box;
        quint32 first = 0; // children: nodes (inner) or item numbers (leaf)
        quint32 count = 0;
        bool leaf = true;
    };
    static constexpr quint32 fanout = 16;

    std::vector<Node> m_nodes; // root last
    std::vector<quint32> m_items;
    std::vector<QRectF> m_boxes;
    std::size_t m_count = 0;
};

// Rectangles meet when they overlap or touch; a box of zero width or height
// (a horizontal line, a point) still meets what covers it.
inline bool meets(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// The smallest rectangle holding both. Unlike QRectF::united, which passes
// over a box of no width and no height, a point still widens it.
inline QRectF unite(const QRectF &a, const QRectF &b)
{
    return QRectF(QPointF(std::min(a.left(), b.left()), std::min(a.top(), b.top())),
                  QPointF(std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom())));
}

} // namespace ddvue
