// SPDX-License-Identifier: MIT
#include "dxfexpansion.h"

#include <algorithm>

namespace ddvue::dxf {

namespace {

// GDAL gives up on blocks nested deeper than this; so does the count.
constexpr int deepestNesting = 64;

QByteArray key(const QByteArray &name) { return name.trimmed().toUpper(); }

} // namespace

void Expansion::startBlock(const QByteArray &name) { m_current = key(name).prepend('*'); }

void Expansion::endBlock() { m_current.clear(); }

void Expansion::entity() { ++m_blocks[m_current].plain; }

void Expansion::insert(const QByteArray &block, qint64 copies)
{
    m_blocks[m_current].inserts.emplace_back(key(block).prepend('*'), std::max<qint64>(copies, 1));
}

qint64 Expansion::total(qint64 most) const
{
    std::unordered_map<QByteArray, qint64> known;
    return weight(QByteArray(), most, known, 0);
}

qint64 Expansion::weight(const QByteArray &name, qint64 most, std::unordered_map<QByteArray, qint64> &known,
                         int depth) const
{
    const auto found = m_blocks.find(name);
    if (found == m_blocks.end() || depth > deepestNesting)
        return 0;
    if (const auto k = known.find(name); k != known.end())
        return k->second;
    known[name] = 0; // a block inside itself adds nothing
    qint64 sum = std::min(found->second.plain, most + 1);
    for (const auto &[child, copies] : found->second.inserts) {
        const qint64 each = weight(child, most, known, depth + 1);
        // Saturating: past `most` the exact number does not matter.
        if (each > 0 && copies > (most + 1 - sum) / each) {
            sum = most + 1;
            break;
        }
        sum += copies * each;
    }
    known[name] = sum;
    return sum;
}

} // namespace ddvue::dxf
