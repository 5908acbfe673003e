// SPDX-License-Identifier: MIT
#pragma once
// How many entities a drawing becomes once every insert of a block is
// expanded (arrays of rows and columns, blocks within blocks), counted from
// its groups before GDAL expands them: a few kilobytes of nested or arrayed
// inserts can stand for billions of entities.

#include <QByteArray>
#include <QHashFunctions>

#include <unordered_map>
#include <vector>

namespace ddvue::dxf {

class Expansion {
public:
    // The entities that follow belong to this block, until endBlock().
    void startBlock(const QByteArray &name);
    void endBlock();
    // One entity that is drawn as it is.
    void entity();
    // `copies` inserts of a block at once (an array's rows × columns).
    void insert(const QByteArray &block, qint64 copies);

    // The drawing's own entities with every insert expanded; a number past
    // `most` is given as most + 1.
    qint64 total(qint64 most) const;

private:
    struct Block {
        qint64 plain = 0;
        std::vector<std::pair<QByteArray, qint64>> inserts;
    };
    qint64 weight(const QByteArray &name, qint64 most, std::unordered_map<QByteArray, qint64> &known,
                  int depth) const;

    std::unordered_map<QByteArray, Block> m_blocks; // "" is the drawing itself
    QByteArray m_current;
};

} // namespace ddvue::dxf
