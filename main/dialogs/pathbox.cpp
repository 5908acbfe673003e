// SPDX-License-Identifier: MIT
#include "main/dialogs/pathbox.h"

#include "platform/filenames/shownname.h"

#include <QLineEdit>
#include <QVariant>

namespace sketra {

namespace {

constexpr char KeptPath[] = "sketraPath";

} // namespace

void showPath(QLineEdit &box, const QString &path)
{
    const QString shown = filenames::shownText(path);
    box.setProperty(KeptPath, path);
    box.setText(shown);
    box.setToolTip(shown);
}

QString pathIn(const QLineEdit &box)
{
    const QString kept = box.property(KeptPath).toString();
    const QString text = box.text();
    // Typing changes the text but leaves the property set, so the kept path counts only while its
    // shown form still equals the text. An empty kept path means none was stored.
    return !kept.isEmpty() && text == filenames::shownText(kept) ? kept : text;
}

} // namespace sketra
