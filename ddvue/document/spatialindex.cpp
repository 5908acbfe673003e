// SPDX-License-Identifier: MIT
#include "spatialindex.h"

#include <algorithm>
#include <cmath>

namespace ddvue {

void SpatialIndex::build(const std::vector<QRectF> &boxes)
{
    m_nodes.clear();
    m_items.clear();
    m_boxes = boxes;
    m_count = boxes.size();
    if (boxes.empty())
        return;

    // Leaves: sort by x centre, cut into vertical slices, sort each slice by
    // y centre and pack runs of `fanout` items.
    std::vector<quint32> order(boxes.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    const std::size_t leafCount = (order.size() + fanout - 1) / fanout;
    const std::size_t slices = std::max<std::size_t>(1, std::size_t(std::ceil(std::sqrt(double(leafCount)))));
    const std::size_t perSlice = slices * fanout;
    std::sort(order.begin(), order.end(),
              [&](quint32 a, quint32 b) { return boxes[a].center().x() < boxes[b].center().x(); });
    for (std::size_t s = 0; s < order.size(); s += perSlice) {
        auto end = order.begin() + std::ptrdiff_t(std::min(order.size(), s + perSlice));
        std::sort(order.begin() + std::ptrdiff_t(s), end,
                  [&](quint32 a, quint32 b) { return boxes[a].center().y() < boxes[b].center().y(); });
    }
    m_items = order;
    std::vector<quint32> level;
    for (std::size_t i = 0; i < m_items.size(); i += fanout) {
        Node n;
        n.first = quint32(i);
        n.count = quint32(std::min<std::size_t>(fanout, m_items.size() - i));
        n.box = boxes[m_items[i]];
        for (quint32 k = 1; k < n.count; ++k)
            n.box = unite(n.box, boxes[m_items[i + k]]);
        level.push_back(quint32(m_nodes.size()));
        m_nodes.push_back(n);
    }
    // Inner levels: the nodes of one level lie next to each other, so a
    // parent names a run of them.
    while (level.size() > 1) {
        std::vector<quint32> next;
        for (std::size_t i = 0; i < level.size(); i += fanout) {
            Node n;
            n.leaf = false;
            n.first = level[i];
            n.count = quint32(std::min<std::size_t>(fanout, level.size() - i));
            n.box = m_nodes[level[i]].box;
            for (quint32 k = 1; k < n.count; ++k)
                n.box = unite(n.box, m_nodes[level[i + k]].box);
            next.push_back(quint32(m_nodes.size()));
            m_nodes.push_back(n);
        }
        level = std::move(next);
    }
}

void SpatialIndex::query(const QRectF &area, std::vector<quint32> &into) const
{
    into.clear();
    if (m_nodes.empty())
        return;
    std::vector<quint32> stack{quint32(m_nodes.size() - 1)};
    while (!stack.empty()) {
        const Node &n = m_nodes[stack.back()];
        stack.pop_back();
        if (!meets(n.box, area))
            continue;
        if (n.leaf) {
            for (quint32 k = 0; k < n.count; ++k) {
                const quint32 item = m_items[n.first + k];
                if (meets(m_boxes[item], area))
                    into.push_back(item);
            }
        } else {
            for (quint32 k = 0; k < n.count; ++k)
                stack.push_back(n.first + k);
        }
    }
    // Back into the drawing's order: a few by sorting, many (a view of the
    // whole drawing) by marking them in one pass over every entity.
    if (into.size() < m_count / 16) {
        std::sort(into.begin(), into.end());
        return;
    }
    std::vector<bool> marked(m_count);
    for (quint32 item : into)
        marked[item] = true;
    into.clear();
    for (quint32 i = 0; i < m_count; ++i)
        if (marked[i])
            into.push_back(i);
}

} // namespace ddvue
