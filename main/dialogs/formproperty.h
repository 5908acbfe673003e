// SPDX-License-Identifier: MIT
#pragma once
// The properties dialog of one file. Its first page ("常规  ") shows the
// file's name, type, DWG release, folder, size, times and attributes; the
// name can be changed (the file is renamed and its catalogue record moves
// with it) and so can the read-only and archive attributes. Its second page
// ("专业属性") shows the file's catalogue record, read the first time the
// page is shown, which the user edits and saves; Ctrl+click marks values
// (red) that "复制" puts on the attribute clipboard.
//
// The main window calls showProperties with the file's path and learns the
// new path when the dialog renamed the file. Apply ("应用", and OK when Apply
// is enabled) renames, sets the attributes and writes the record; a name
// that is refused or a rename or write that fails is shown, and the dialog
// stays open with what the user typed.

#include "main/app/appstate.h"
#include "utility/core/ifile.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace controls {
class DatePicker;
class InfoText;
}
namespace ui {
class Prompter;
}

namespace sketra {

class TypeIcons;

struct PropertyServices {
    AppState &state;
    ui::Prompter &prompter;
    // The utility library's File; empty: the one of state.Brantel.
    com::ComPtr<brantel::_File> file;
    // The file types' icons; null: the desktop's icon theme.
    TypeIcons *icons = nullptr;
};

class FormProperty : public QDialog {
    Q_OBJECT
public:
    // The dialog of the file `path` (a full path).
    FormProperty(const PropertyServices &services, const QString &path, QWidget *parent = nullptr);
    ~FormProperty() override;

    // Fills the file page. False, after telling the user, when the file is
    // gone.
    bool FormLoad();

    // Shows the dialog of `path` modally over `owner`. Returns the file's new
    // full path when the dialog renamed it; the empty text when it did not
    // (or could not be filled).
    static QString showProperties(const PropertyServices &services, const QString &path, QWidget *owner);

    // The file the dialog shows: its path as given, or its new path once it
    // was renamed.
    const QString &target() const { return m_target; }

    // CommandApply: false when the rename was refused or failed, or the
    // record could not be written; the dialog then keeps the user's edits.
    bool CommandApply_Click();
    void CommandOK_Click();
    // "复制": the marked values onto the attribute clipboard.
    void Command1_Click();

    // True when any box holds more than blanks, or a date is shown.
    bool HasCatalogData() const;
    bool cataloguePageLoaded() const { return m_cataloguePageLoaded; }
    // Whether box i (0 to 9) or the date is marked for the copy.
    bool isMarked(int box) const { return m_marked[size_t(box)]; }
    bool isDateMarked() const { return m_dateMarked; }

    // The controls, for tests that drive the dialog as a user does.
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *iconLabel() const { return m_icon; }
    QLineEdit *nameBox() const { return m_name; }
    controls::InfoText *infoBox(int i) const { return m_info[size_t(i)]; }
    QCheckBox *attributeCheck(int i) const { return m_attributes[size_t(i)]; }
    QPlainTextEdit *attributeBox(int i) const { return m_boxes[size_t(i)]; }
    controls::DatePicker *datePicker() const { return m_date; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *applyButton() const { return m_apply; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLayout();
    QWidget *buildFilePage();
    QWidget *buildCataloguePage();
    void place();
    void ShowFileAttrib(qint32 attributes);
    void SSTab1_Click();
    bool readCataloguePage();
    void onDatePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void setBoxMarked(int box, bool marked);
    void setDateMarked(bool marked);
    void refuseName(const QString &title, const QString &text);
    // The name box as the dialog fills it (not as the user types).
    void showName(const QString &name);
    // `typed`: the name box's text as it is.
    bool renameTo(const QString &typed);
    bool writeRecord();
    void showError(const QString &description);
    brantel::_File &file() const;

    PropertyServices m_services;
    QString m_target;
    QString m_shownName;
    com::ComPtr<brantel::_File> m_file;
    bool m_cataloguePageLoaded = false;
    std::array<bool, 10> m_marked{};
    bool m_dateMarked = false;

    QTabWidget *m_tabs = nullptr;
    QLabel *m_icon = nullptr;
    QLineEdit *m_name = nullptr;
    std::array<controls::InfoText *, 7> m_info{};
    std::array<QCheckBox *, 3> m_attributes{};
    std::array<QPlainTextEdit *, 10> m_boxes{};
    controls::DatePicker *m_date = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace sketra
