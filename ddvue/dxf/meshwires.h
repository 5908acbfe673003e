// SPDX-License-Identifier: MIT
#pragma once
// The wires of a mesh as CAD programs draw meshes in plan: a polygon mesh's
// rows and columns, a polyface mesh's visible edges, a subdivision mesh's
// faces. Each wire is a chain of points (x, y; the view looks down on z).

#include <QPointF>

#include <array>
#include <vector>

namespace ddvue::dxf {

struct Wire {
    std::vector<QPointF> points;
    bool closed = false;
};

// An M × N polygon mesh, its vertices row by row (M rows of N); a mesh
// closed in M joins its last row to its first, one closed in N each row's
// last vertex to its first.
std::vector<Wire> polygonMeshWires(const std::vector<QPointF> &vertices, int m, int n, bool closedM, bool closedN);

// A polyface mesh: each face lists up to four vertex numbers (from 1, 0
// where the face has fewer); a negative number hides the edge that starts
// at that vertex. A face's visible edges become one chain, or several where
// hidden edges break it.
std::vector<Wire> polyfaceWires(const std::vector<QPointF> &vertices, const std::vector<std::array<int, 4>> &faces);

// A subdivision mesh: each face lists its vertex numbers (from 0).
std::vector<Wire> faceWires(const std::vector<QPointF> &vertices, const std::vector<std::vector<int>> &faces);

} // namespace ddvue::dxf
