// SPDX-License-Identifier: MIT
// A name turned into a URL through UTF-8 text.
void hole(QSoundEffect &effect, const QString &path)
{
    effect.setSource(QUrl::fromLocalFile(path));
}
