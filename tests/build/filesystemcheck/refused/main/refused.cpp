// SPDX-License-Identifier: MIT
// Each statement below reaches a user's file through Qt's file classes: the
// check refuses every one (the test reads its report).
void refused(const QString &path)
{
    QFileInfo(path).isFile();
    QDir(path).entryList();
    QDirIterator it(path);
    QFile::exists(path);
    ::unlink(QFile::encodeName(path).constData());
    QFile file(path);
    auto shared = std::make_shared<QFile>(path);
    QSaveFile out(path);
    QImage picture(path, "BMP");
    QImageWriter writer(folder + "/a.png");
}
