// SPDX-License-Identifier: MIT
#include "main/window/commandrows.h"

#include <QByteArray>

#include <deque>

namespace sketra::commandrows {

namespace {

// Texts made for the per-release rows; a deque never moves what it holds.
const char *keep(const QString &text)
{
    // Nothing is ever removed, so a returned pointer stays good until the program ends; rows and
    // tool specs hold these texts as bare pointers.
    static std::deque<QByteArray> texts;
    return texts.emplace_back(text.toUtf8()).constData();
}

// The option group's name in a bar.
const char *optionGroup(CommandGroup group)
{
    switch (group) {
    case CommandGroup::View:
        return "view";
    case CommandGroup::Filter:
        return "filter";
    default:
        return nullptr;
    }
}

} // namespace

const char *releaseText(const char *prefix, const cad::AutoCadRelease &release)
{
    return prefix ? keep(QString::fromLatin1(prefix) + cad::keyName(release)) : nullptr;
}

CommandPlace releasePlace(const CommandPlace &place, const cad::AutoCadRelease &release)
{
    // A place without a key must stay without one: a made key would put the command in a bar it
    // does not stand in.
    if (!place.key)
        return place;
    // The caption of `place` gives way to the release's, and `shown` falls back to 0.
    return {releaseText(place.key, release), release.caption, place.start};
}

controls::ToolSpec toolSpec(controls::ToolKind kind, Bar bar, const CommandPlace &place, const char *parent,
                            const char *image, CommandGroup group, const char *shortcut)
{
    controls::ToolSpec tool{place.key, kind, place.text, parent, place.start};
    tool.image = bar == Bar::Menu ? nullptr : image;
    // Options with the same group name belong together; other kinds get none, even in a row with a
    // group such as OpenCad.
    tool.group = kind == controls::ToolKind::Option ? optionGroup(group) : nullptr;
    tool.shortcut = bar == Bar::Menu ? shortcut : nullptr;
    return tool;
}

} // namespace sketra::commandrows
