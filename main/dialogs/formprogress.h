// SPDX-License-Identifier: MIT
#pragma once
// The progress of a file operation that takes longer than a moment: once
// it has run for half a second a window shows what is done ("正在复制...",
// "正在移动...", "正在删除..."), the file under way, from which folder to
// which, and a bar over all the files; "取消" stops the operation: a copy
// under way is dropped, its target left as it was, and no other file
// begins. While it runs, window events are let through every few
// hundredths of a second, the user's clicks only once the window shows
// (it then holds the other windows off).

#include "main/fileops/questions.h"

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace sketra {

class FormProgress : public QDialog, public fileops::Progress {
    Q_OBJECT
public:
    // Shows itself over `owner` once the operation has run `showAfterMs`.
    explicit FormProgress(QWidget *owner, int showAfterMs = 500);

    void begin(fileops::Work work, int files) override;
    void file(int index, const QString &path, const QString &folder) override;
    void bytes(qint64 done, qint64 total) override;
    bool cancelled() override;
    void end() override;

    QLabel *fileLabel() const { return m_file; }
    QLabel *foldersLabel() const { return m_folders; }
    QProgressBar *bar() const { return m_bar; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void reject() override;

private:
    void pump();
    void setBar(double filesDone);

    int m_showAfter;
    QElapsedTimer m_running;
    QElapsedTimer m_sincePump;
    int m_files = 0;
    int m_index = 0;
    bool m_cancelled = false;
    QString m_from;
    QLabel *m_picture = nullptr;
    QLabel *m_file = nullptr;
    QLabel *m_folders = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace sketra
