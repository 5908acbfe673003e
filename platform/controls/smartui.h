// SPDX-License-Identifier: MIT
#pragma once
// One registry of keyed tools shown as a tool bar, a menu bar, a popup menu
// or a status bar. The tools are designed once, as a table of ToolSpec rows;
// the program then only finds a tool by its key (at any depth), changes its
// states (enabled, visible, checked, text, value) and reacts to the one
// signal toolClick(key). Each key is its own QAction (status panels are
// widgets), and a click is reported on QAction::triggered only, never on a
// check change made by code.

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class QPoint;

namespace controls {

enum class ToolKind {
    Button,     // a plain command (a menu item in menus)
    Separator,
    Holder,     // drop-down button, menu or submenu: holds the tools that name it as parent
    Option,     // one of a group in which one item is checked
    Check,      // a command with its own check mark (menu items such as "tool bar")
    Panel,      // status bar: a text panel
    Progress,   // status bar: a percentage 0..100
    Spring,     // status bar: a text panel that takes the room left over
};

// Starting states, or-ed.
enum ToolStart : unsigned {
    Enabled = 0,
    Disabled = 1,
    Hidden = 2,
    Checked = 4,
};

// One designed tool. Texts are UTF-8.
struct ToolSpec {
    const char *key;
    ToolKind kind;
    const char *text = nullptr;      // caption; on bar buttons also the tool tip
    const char *parent = nullptr;    // key of the holder; null: top level
    unsigned start = Enabled;
    const char *image = nullptr;     // image key, resolved by the ImageProvider
    const char *group = nullptr;     // Option: the group's name
    const char *shortcut = nullptr;  // e.g. "Ctrl+E", "F5", "Del"
    int width = 0;                   // Panel/Progress: width in pixels
};

using ImageProvider = std::function<QIcon(const QString &imageKey)>;

class Tool {
public:
    QString key() const { return m_key; }
    ToolKind kind() const { return m_kind; }

    bool isEnabled() const;
    void setEnabled(bool on);
    // The tool's own visible state (it may still be off screen because its
    // bar is hidden).
    bool isVisible() const;
    void setVisible(bool on);
    bool isChecked() const;
    // Checking an option leaves it the only checked item of its group.
    void setChecked(bool on);
    QString text() const;
    // Text panels also show the whole text as their tool tip, for when a
    // larger font cuts it.
    void setText(const QString &text);
    // Text panels: widens the panel so that each of these texts shows whole
    // in its font; it never gets narrower than designed.
    void fitTexts(const QStringList &texts);
    // Progress panels: 0..100, clamped.
    int value() const;
    void setValue(int percent);

    // Holders: opens the held tools as a popup menu at a global position.
    // False for a tool that holds nothing.
    bool popup(const QPoint &globalPos);

    QAction *action() const { return m_action; }
    QMenu *menu() const { return m_menu; }
    QWidget *widget() const { return m_widget; }

private:
    friend class SmartUI;
    QString m_key;
    ToolKind m_kind = ToolKind::Button;
    QAction *m_action = nullptr;
    QMenu *m_menu = nullptr;
    QPointer<QWidget> m_widget;
    bool m_enabled = true; // a hidden action reads as disabled; the tool keeps its own
};

class SmartUI : public QObject {
    Q_OBJECT
public:
    enum class Style { ToolBar, MenuBar, Popup, StatusBar };

    // Builds every tool of the table, in table order; a holder must come
    // before the tools it holds. A repeated key is skipped (the first row
    // wins). `parent` owns the bar widget.
    SmartUI(Style style, std::span<const ToolSpec> tools, QWidget *parent, ImageProvider images = {});
    ~SmartUI() override;

    Style style() const { return m_style; }
    // The QToolBar, QMenuBar or QStatusBar; null for a popup.
    QWidget *widget() const;

    // The tool with this key at any depth, compared case-sensitively; null
    // when there is none.
    Tool *tool(const QString &key) const;
    bool contains(const QString &key) const { return tool(key) != nullptr; }
    // Every key, in table order.
    QStringList keys() const;

    // The whole control.
    void setVisible(bool on);
    bool isVisible() const;
    void setEnabled(bool on);
    bool isEnabled() const;

    // Opens the sub-tools of a holder as a popup menu (see Tool::popup).
    bool popup(const QString &key, const QPoint &globalPos);

signals:
    // A bar button, a held tool or a menu item was clicked (or its shortcut
    // pressed).
    void toolClick(const QString &key);

private:
    void build(const ToolSpec &row);
    QIcon imageFor(const char *key) const;

    Style m_style;
    QWidget *m_bar = nullptr;      // tool bar, menu bar or status bar
    QMenu *m_popupRoot = nullptr;  // popup style: keeps the top-level menus
    ImageProvider m_images;
    std::vector<std::unique_ptr<Tool>> m_tools;
    QHash<QString, Tool *> m_byKey;
    QHash<QString, QActionGroup *> m_groups;
    bool m_enabled = true;
};

} // namespace controls
