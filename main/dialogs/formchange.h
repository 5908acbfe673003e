// SPDX-License-Identifier: MIT
#pragma once
// The batch conversion dialog: DWG drawings saved again in another release
// through a hidden drawing viewer control.
//
// Folder mode (the main window's "批量转换Dwg图") converts every DWG file of a
// source folder into a target folder under the same names; the dialog stays
// open for another run. List mode (the right-click menu's "转换") converts
// the files selected in the main window in place, replacing each or writing
// a copy beside it ("复件 a.dwg"), and closes after a run that went through.
// A file being converted is never written onto while it is read: every save
// goes to a fresh file that takes its name only once the save succeeded.
//
// The dialog returns whether it wrote copies under new names, so that the
// main window lists its folder page again.

#include "main/dialogs/viewercontrol.h"

#include <QDialog>
#include <QStringList>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace ui {
class Dialogs;
class Prompter;
} // namespace ui

namespace sketra {

class BusyPointer;

struct ChangeServices {
    ui::Prompter &prompter;
    ui::Dialogs &dialogs;  // the folder picker of the two browse buttons
    // The hidden control that loads and saves the drawings; empty: a new
    // one by its ProgID, made at the first run.
    std::function<ViewerControl()> makeControl = {};
    // Lets pending window events run once (the progress shows, the main
    // window repaints); empty: the application's event loop.
    std::function<void()> yield = {};
};

class FormChange : public QDialog {
    Q_OBJECT
public:
    // Load: the dialog in folder mode, centred on the screen.
    explicit FormChange(const ChangeServices &services, QWidget *parent = nullptr);
    ~FormChange() override;

    // The main window's "批量转换Dwg图": folder mode, modal over `owner`.
    // True when the main window's folder page is to be listed again.
    static bool showFolderMode(const ChangeServices &services, QWidget *owner);
    // ShowForm: list mode over `files` (full paths), modal over `owner`.
    // True when a copy under a new name was written.
    static bool ShowForm(const ChangeServices &services, const QStringList &files, QWidget *owner);

    // Sets the dialog up for list mode over `files` (steps of ShowForm
    // before it is shown).
    void setListMode(const QStringList &files);
    bool isListMode() const { return m_listMode; }

    // Command1: a folder for the folder box of the same index.
    void Command1_Click(int index);
    // CommandChange: a run in the dialog's mode.
    void CommandChange_Click();
    // CommandQuit: unloads the dialog.
    void CommandQuit_Click();

    // The folder of box `index` (0 source, 1 target): the folder picked
    // for it, or the text put in it.
    QString folderIn(int index) const;

    // RelistOnUnload.
    bool relistOnUnload() const { return m_relist; }

    // The controls, for tests that drive the dialog as a user does.
    QGroupBox *frame(int index) const { return m_frames[size_t(index)]; }
    QLineEdit *folderBox(int index) const { return m_folders[size_t(index)]; }
    QPushButton *browseButton(int index) const { return m_browse[size_t(index)]; }
    QRadioButton *releaseOption(int index) const { return m_releases[size_t(index)]; }
    QRadioButton *replaceModeOption(int index) const { return m_replaceModes[size_t(index)]; }
    QCheckBox *extentsCheck() const { return m_extents; }
    QPushButton *convertButton() const { return m_change; }
    QPushButton *quitButton() const { return m_quit; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *totalLabel() const { return m_total; }
    QLabel *currentLabel() const { return m_current; }

public slots:
    // Esc and the title bar's close button: as "退出"; nothing while a run
    // goes on.
    void reject() override;

private:
    void buildLayout();
    void fitSize(int designedHeight);
    void centre();
    void runFolderMode();
    void runListMode();
    // The load, zoom and save of one drawing; false with the reason in
    // `error`.
    bool convert(const QString &source, const QString &target, QString &error);
    // A mode's conversion of drawing `index` of a run: sets `target` to
    // what it is saved as (empty when no name could be found for it);
    // false with the reason in `error`.
    using ConvertOne = std::function<bool(int index, QString &target, QString &error)>;
    // A run over `drawings` (full paths) in either mode, the run's pointer
    // and its end included; true when it went through, false when a
    // drawing stopped it.
    bool convertAll(const QStringList &drawings, BusyPointer &pointer, const ConvertOne &convertOne);
    void startRun(int count);
    void step(int index);
    void endRun();
    // The error end of a run: the normal pointer, the dialog enabled again
    // and the reason shown.
    void errorEnd(BusyPointer &pointer, const QString &text);
    qint32 releaseCode() const;
    void yield();
    bool ensureControl(QString &error);
    // Twips in pixels at the dialog's resolution.
    int px(int twips) const;

    ChangeServices m_services;
    ViewerControl m_control;
    QStringList m_files;  // ConvertFiles
    bool m_listMode = false;
    bool m_relist = false;
    bool m_running = false;

    std::array<QGroupBox *, 3> m_frames{};
    std::array<QLineEdit *, 2> m_folders{};
    std::array<QPushButton *, 2> m_browse{};
    std::array<QRadioButton *, 3> m_releases{};
    std::array<QRadioButton *, 2> m_replaceModes{};
    QCheckBox *m_extents = nullptr;
    QPushButton *m_change = nullptr;
    QPushButton *m_quit = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_current = nullptr;
    QHBoxLayout *m_counts = nullptr;  // list mode: the run's two texts at the top
    QVBoxLayout *m_right = nullptr;   // folder mode: the run's two texts at the bottom right
};

} // namespace sketra
