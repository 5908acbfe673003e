// SPDX-License-Identifier: MIT
// A pixmap read by its name.
void hole(QLabel &label, const QString &path)
{
    label.setPixmap(QPixmap(path));
}
