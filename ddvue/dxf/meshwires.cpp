// SPDX-License-Identifier: MIT
#include "meshwires.h"

#include <QtGlobal>

#include <cstdlib>

namespace ddvue::dxf {

// Turns three kinds of mesh into chains of points, each looked up in one flat vertex array. The
// functions share no state and keep the order the vertices or faces come in. A grid short of
// vertices gives no wires at all, while a face only loses the corners whose numbers fall outside
// the array.
std::vector<Wire> polygonMeshWires(const std::vector<QPointF> &vertices, int m, int n, bool closedM, bool closedN)
{
    std::vector<Wire> wires;
    if (m < 1 || n < 1 || vertices.size() < std::size_t(m) * std::size_t(n))
        return wires;
    const auto at = [&](int i, int j) { return vertices[std::size_t(i) * std::size_t(n) + std::size_t(j)]; };
    if (n > 1)
        for (int i = 0; i < m; ++i) {
            // Two points closed would draw their one edge twice, so closing needs at least three.
            Wire row{{}, closedN && n > 2};
            for (int j = 0; j < n; ++j)
                row.points.push_back(at(i, j));
            wires.push_back(std::move(row));
        }
    if (m > 1)
        for (int j = 0; j < n; ++j) {
            Wire column{{}, closedM && m > 2};
            for (int i = 0; i < m; ++i)
                column.points.push_back(at(i, j));
            wires.push_back(std::move(column));
        }
    return wires;
}

std::vector<Wire> polyfaceWires(const std::vector<QPointF> &vertices, const std::vector<std::array<int, 4>> &faces)
{
    std::vector<Wire> wires;
    for (const std::array<int, 4> &face : faces) {
        // The face's corners that name a vertex of the mesh.
        std::vector<int> corners;
        // Widening to long long keeps the lowest int from overflowing when its sign is dropped.
        // The corners on either side of a skipped one become neighbours.
        for (int index : face)
            if (index != 0 && std::llabs(index) <= qint64(vertices.size()))
                corners.push_back(index);
        const std::size_t k = corners.size();
        if (k < 2)
            continue;
        // c may run past k and wraps round, which lets the walk below start at any corner; the - 1
        // turns numbers from 1 into indexes.
        const auto point = [&](std::size_t c) { return vertices[std::size_t(std::abs(corners[c % k])) - 1]; };
        const auto visible = [&](std::size_t c) { return corners[c % k] > 0; };
        std::size_t hidden = k;
        for (std::size_t c = 0; c < k; ++c)
            if (!visible(c))
                hidden = c;
        if (hidden == k) {
            Wire loop{{}, k > 2};
            for (std::size_t c = 0; c < k; ++c)
                loop.points.push_back(point(c));
            wires.push_back(std::move(loop));
            continue;
        }
        // Round the face from just after a hidden edge.
        Wire chain;
        // Corners 1, 2, -3, 4 give hidden = 2: the walk starts at 4 and yields the chain 4, 1, 2,
        // 3. Its last step is the hidden corner itself, which ends the chain still open.
        for (std::size_t step = 1; step <= k; ++step) {
            const std::size_t c = hidden + step;
            if (visible(c)) {
                if (chain.points.empty())
                    chain.points.push_back(point(c));
                chain.points.push_back(point(c + 1));
            } else if (!chain.points.empty()) {
                wires.push_back(std::move(chain));
                chain = {};
            }
        }
        if (!chain.points.empty())
            wires.push_back(std::move(chain));
    }
    return wires;
}

std::vector<Wire> faceWires(const std::vector<QPointF> &vertices, const std::vector<std::vector<int>> &faces)
{
    std::vector<Wire> wires;
    for (const std::vector<int> &face : faces) {
        Wire loop;
        for (int index : face)
            if (index >= 0 && std::size_t(index) < vertices.size())
                loop.points.push_back(vertices[std::size_t(index)]);
        if (loop.points.size() < 2)
            continue;
        loop.closed = loop.points.size() > 2;
        wires.push_back(std::move(loop));
    }
    return wires;
}

} // namespace ddvue::dxf
