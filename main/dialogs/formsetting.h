// SPDX-License-Identifier: MIT
#pragma once
// The options dialog "设置": the start folder, the thumbnails' side and
// frame, the program that opens drawings, the thumbnail cache's folder (its
// size, and emptying it), the previewable file types and the page size.
//
// The main window shows it modally (showSettings). OK ("确定", enabled once
// something changed) stores the values, in AppState and the settings store,
// and rebuilds the scaled frame when thumbnails are drawn on it; the window
// then lists the current folder again when showSettings says so. "退出",
// Esc and the title bar's close button store nothing.

#include "main/app/appstate.h"
#include "main/dialogs/cachesize.h"
#include "main/dialogs/settingcontrols.h"

#include <QDialog>

#include <array>
#include <functional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

namespace settings {
class Store;
}
namespace ui {
class Prompter;
}

namespace sketra {

struct SettingServices {
    AppState &state;
    settings::Store &store;
    ui::Prompter &prompter;
    // The utility library's services; empty: those of state.Brantel.
    com::ComPtr<brantel::_File> file = {};
    com::ComPtr<brantel::_qxString> text = {};
    com::ComPtr<brantel::_CommonDialog> dialogs = {};
    // What measures the cache; empty: the walk of the whole folder.
    CacheSizeWalk::Walker cacheSize = {};
};

class FormSetting : public QDialog {
    Q_OBJECT
public:
    // Load: the controls show the current settings; OK is disabled.
    FormSetting(const SettingServices &services, QWidget *parent = nullptr);
    ~FormSetting() override;

    // Shows the dialog modally over `owner`. True when OK changed how the
    // folder list looks, so that the current folder page is to be listed
    // again.
    static bool showSettings(const SettingServices &services, QWidget *owner);

    // OK: stores the values and closes the dialog.
    void CommandOK_Click();
    // Whether the confirmed values change the look of the folder list.
    bool relistRequested() const { return m_relist; }

    // The entries of the file-type list, in list order.
    QStringList fileTypes() const;
    // Whether the cache's size is still being measured.
    bool measuringCache() const { return m_measuring; }

    // The controls, for tests that drive the dialog as a user does.
    QTabWidget *tabs() const { return m_tabs; }
    QRadioButton *openModeOption(int i) const { return m_options[size_t(i)]; }
    QLineEdit *fixedFolderBox() const { return m_fixedFolder; }
    QLineEdit *programBox() const { return m_program; }
    QLineEdit *cacheFolderBox() const { return m_cacheFolder; }
    QSlider *thumbSideSlider() const { return m_thumbSide; }
    QSlider *pageSizeSlider() const { return m_pageSize; }
    QLabel *sliderValueLabel(int i) const { return i == 0 ? m_thumbSideText : m_pageSizeText; }
    QLabel *cacheSizeLabel() const { return m_cacheSize; }
    QCheckBox *thumbBackCheck() const { return m_thumbBack; }
    QCheckBox *thumbChangeCheck() const { return m_thumbChange; }
    QComboBox *fileTypesBox() const { return m_fileTypes; }
    QPushButton *button(SettingControl control) const;
    QPushButton *okButton() const { return m_ok; }
    QPushButton *quitButton() const { return m_quit; }

private:
    void buildLayout();
    QWidget *makeControl(const SettingControlRow &row, QWidget *parent);
    void place();
    void load();
    // A control changed: its action ran and said whether it changed
    // anything; OK follows the control's rule.
    void changed(SettingControl control, bool didChange = true);
    void guarded(const std::function<void()> &action);
    void buttonClicked(SettingControl control);

    // The actions of the controls.
    void startOptionClicked(StartFolderMode mode);
    bool browseFolder(QLineEdit *box, const QString &title);
    bool browseProgram();
    bool clearProgram();
    void clearCache();
    void fileTypeClicked();
    bool addFileType();
    bool deleteFileType();
    void defaultFileTypes();
    void tabClicked(int tab);
    void sliderMoved(QSlider *slider, const SliderRange &range);

    // Shows the size of the cache root `folder`: at once when there is
    // none, else once its walk ends; `emptied`: just emptied, so nothing
    // left reads as no cache at all.
    void showCacheSize(const QString &folder, bool emptied = false);
    void fillFileTypes(const QStringList &entries);
    void showFileTypePrompt();
    int selectedFileType() const;
    void storeSettings(const QList<Setting> &which);
    brantel::_File &file();

    SettingServices m_services;
    bool m_loading = false;
    QString m_lastFileType;  // the combo box's last seen text
    bool m_relist = false;
    bool m_storeFailed = false;
    CacheSizeWalk m_sizeWalk;
    bool m_measuring = false;

    QTabWidget *m_tabs = nullptr;
    std::array<QRadioButton *, 3> m_options{};
    QLineEdit *m_fixedFolder = nullptr;
    QLineEdit *m_program = nullptr;
    QLineEdit *m_cacheFolder = nullptr;
    QSlider *m_thumbSide = nullptr;
    QSlider *m_pageSize = nullptr;
    QLabel *m_thumbSideText = nullptr;
    QLabel *m_pageSizeText = nullptr;
    QLabel *m_cacheSize = nullptr;
    QCheckBox *m_thumbBack = nullptr;
    QCheckBox *m_thumbChange = nullptr;
    QComboBox *m_fileTypes = nullptr;
    std::array<QWidget *, std::size_t(SettingControl::PagingNote) + 1> m_controls{};
    QPushButton *m_ok = nullptr;
    QPushButton *m_quit = nullptr;
};

} // namespace sketra
