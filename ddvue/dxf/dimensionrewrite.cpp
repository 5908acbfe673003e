// SPDX-License-Identifier: MIT
#include "dimensionrewrite.h"

#include "dimensionpicture.h"
#include "dxfsubstitutes.h"

namespace ddvue::dxf {

namespace {

// Chooses what a dimension goes on as. Its group 2 is looked up among the drawing's blocks: a
// block found there lets the entity pass unchanged, or sends it to dimensionSubstitute inside a
// block definition. Otherwise dimensionPicture makes plain entities, which are split into text and
// the rest, and only the text passes through rewriteMText.
QByteArray blockOf(const std::vector<Group> &entity)
{
    for (std::size_t i = 1; i < entity.size() && entity[i].code != 0; ++i)
        if (entity[i].code == 2)
            return entity[i].value;
    return {};
}

// It names no block of the drawing.
bool drawnFromPoints(const std::vector<Group> &entity, const BlockNames &blocks)
{
    // The key is trimmed and upper case, so "*d12 " finds "*D12"; a blank name gives an empty key
    // and counts as no block.
    const QByteArray key = blockKey(blockOf(entity));
    return key.isEmpty() || !blocks.contains(key);
}

} // namespace

Rewrite rewriteDimension(std::vector<Group> entity, const DrawingTables &tables, const BlockNames &defined, bool inBlocks,
                         LinkedColumns &linked)
{
    if (!drawnFromPoints(entity, tables.blocks)) {
        if (!inBlocks)
            return same(std::move(entity));
        return substitutedBy(dimensionSubstitute(entity, tables.blocks, defined), entity);
    }
    // The picture's lines, arrows and points as they are; its text, last,
    // laid out as a paragraph text.
    std::vector<Group> picture = dimensionPicture(entity, tables), groups, text;
    for (std::size_t i = 0; i < picture.size();) {
        std::size_t next = i + 1;
        // Each run ends before the next group 0, so an entity moves whole.
        while (next < picture.size() && picture[next].code != 0)
            ++next;
        std::vector<Group> &into = picture[i].value == "MTEXT" ? text : groups;
        into.insert(into.end(), std::make_move_iterator(picture.begin() + qsizetype(i)),
                    std::make_move_iterator(picture.begin() + qsizetype(next)));
        i = next;
    }
    if (text.empty())
        return replaced(std::move(groups));
    // The laid out text goes after the other groups to keep it drawn last, and its note is passed
    // on.
    Rewrite laidOut = rewriteMText(std::move(text), tables, linked, Aim::Write);
    groups.insert(groups.end(), std::make_move_iterator(laidOut.groups.begin()),
                  std::make_move_iterator(laidOut.groups.end()));
    return replaced(std::move(groups), std::move(laidOut.note));
}

} // namespace ddvue::dxf
