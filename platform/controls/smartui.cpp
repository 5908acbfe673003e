// SPDX-License-Identifier: MIT
#include "smartui.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace controls {

namespace {

// Turns a table of rows into Qt actions, menus and status bar widgets, with one Tool for each
// accepted row. The constructor makes the bar or the popup root first and then runs build() row by
// row; a holder is looked up among the tools already built, so its row must come before those it
// holds. SmartUI owns the Tool objects, which only point at the Qt objects they steer. Later state
// changes go through a Tool to its action, menu or widget, and the user's triggers come back as
// toolClick() with the key.
QString text(const char *utf8)
{
    return utf8 ? QString::fromUtf8(utf8) : QString();
}

bool isPanel(ToolKind k)
{
    return k == ToolKind::Panel || k == ToolKind::Progress || k == ToolKind::Spring;
}

} // namespace

// ---- Tool ---------------------------------------------------------------

bool Tool::isEnabled() const
{
    return m_enabled;
}

void Tool::setEnabled(bool on)
{
    m_enabled = on;
    // A holder's menu is a child of its bar and hands its own state to its
    // action whenever the bar is turned on or off: the menu itself must hold
    // the tool's state, or a holder turned off comes on again with its bar.
    if (m_menu)
        m_menu->setEnabled(on);
    if (m_action)
        m_action->setEnabled(on);
    else if (m_widget)
        m_widget->setEnabled(on);
}

bool Tool::isVisible() const
{
    if (m_action)
        return m_action->isVisible();
    // isHidden() reads the panel's own flag, so a panel in a hidden bar still counts as visible
    // here.
    return m_widget && !m_widget->isHidden();
}

void Tool::setVisible(bool on)
{
    if (m_action)
        m_action->setVisible(on);
    else if (m_widget)
        m_widget->setVisible(on);
}

bool Tool::isChecked() const
{
    return m_action && m_action->isChecked();
}

void Tool::setChecked(bool on)
{
    if (m_action && m_action->isCheckable())
        m_action->setChecked(on);
}

QString Tool::text() const
{
    if (m_action)
        return m_action->text();
    if (auto *label = qobject_cast<QLabel *>(m_widget.data()))
        return label->text();
    return {};
}

void Tool::setText(const QString &t)
{
    if (m_action) {
        m_action->setText(t);
        // The "&" marks the access key in a caption and means nothing in a tool tip: "&Open" gives
        // the tip "Open".
        m_action->setToolTip(QString(t).remove(QLatin1Char('&')));
    } else if (auto *label = qobject_cast<QLabel *>(m_widget.data())) {
        label->setText(t);
        label->setToolTip(t);
    }
}

void Tool::fitTexts(const QStringList &texts)
{
    auto *label = qobject_cast<QLabel *>(m_widget.data());
    // A Spring is a label too, but it is left out: a fixed width would stop it from taking the
    // room left over.
    if (!label || m_kind != ToolKind::Panel)
        return;
    // The label's own measure: its font, frame, margin and indent.
    const QString shown = label->text();
    // Once a width is fixed, the minimum equals it, so the panel can only grow: at 80, texts
    // needing 60 and 95 give 95, while 60 and 70 leave it at 80.
    int width = label->minimumWidth();
    for (const QString &t : texts) {
        label->setText(t);
        width = std::max(width, label->sizeHint().width());
    }
    // Measuring wrote each text into the label itself, so the one on show is put back.
    label->setText(shown);
    label->setFixedWidth(width);
}

int Tool::value() const
{
    if (auto *bar = qobject_cast<QProgressBar *>(m_widget.data()))
        return bar->value();
    return 0;
}

void Tool::setValue(int percent)
{
    // QProgressBar ignores a value outside its range; clamped, 120 fills the bar instead of
    // leaving it where it was.
    if (auto *bar = qobject_cast<QProgressBar *>(m_widget.data()))
        bar->setValue(std::clamp(percent, 0, 100));
}

bool Tool::popup(const QPoint &globalPos)
{
    if (!m_menu)
        return false;
    // QMenu::popup() does not wait for a choice, so the result says that a menu was there to open,
    // not that an item was picked.
    m_menu->popup(globalPos);
    return true;
}

// ---- SmartUI ------------------------------------------------------------

SmartUI::SmartUI(Style style, std::span<const ToolSpec> tools, QWidget *parent, ImageProvider images)
    : QObject(parent), m_style(style), m_images(std::move(images))
{
    switch (style) {
    case Style::ToolBar: {
        auto *bar = new QToolBar(parent);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setContextMenuPolicy(Qt::PreventContextMenu);
        m_bar = bar;
        break;
    }
    case Style::MenuBar:
        m_bar = new QMenuBar(parent);
        break;
    case Style::StatusBar: {
        auto *bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(true);
        m_bar = bar;
        break;
    }
    // This style leaves m_bar null: widget() returns null, isVisible() is false and setVisible()
    // does nothing.
    case Style::Popup:
        m_popupRoot = new QMenu(parent);
        break;
    }
    for (const ToolSpec &row : tools)
        build(row);
}

SmartUI::~SmartUI() = default;

QWidget *SmartUI::widget() const
{
    return m_bar;
}

QIcon SmartUI::imageFor(const char *key) const
{
    if (!key || !m_images)
        return {};
    return m_images(QString::fromUtf8(key));
}

void SmartUI::build(const ToolSpec &row)
{
    const QString key = QString::fromUtf8(row.key);
    if (key.isEmpty() || m_byKey.contains(key))
        return;
    // An unknown parent key gives no holder, and a parent of another kind has no menu; either way
    // the action goes to the top level.
    Tool *holder = row.parent ? m_byKey.value(QString::fromUtf8(row.parent)) : nullptr;
    QMenu *holderMenu = holder ? holder->m_menu : nullptr;

    auto tool = std::make_unique<Tool>();
    tool->m_key = key;
    tool->m_kind = row.kind;
    QWidget *owner = m_bar ? m_bar : qobject_cast<QWidget *>(parent());

    if (isPanel(row.kind)) {
        auto *bar = qobject_cast<QStatusBar *>(m_bar);
        // Leaving here means the key is never registered: tool() returns null for it, and a later
        // row may still use it.
        if (!bar)
            return;
        QWidget *w = nullptr;
        if (row.kind == ToolKind::Progress) {
            auto *progress = new QProgressBar(bar);
            progress->setRange(0, 100);
            progress->setValue(0);
            progress->setTextVisible(false);
            w = progress;
        } else {
            auto *label = new QLabel(text(row.text), bar);
            // Plain text keeps a caption that contains "<" or tags from being read as rich text.
            label->setTextFormat(Qt::PlainText);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            w = label;
        }
        w->setObjectName(key);
        if (row.width > 0)
            w->setFixedWidth(row.width);
        bar->addWidget(w, row.kind == ToolKind::Spring ? 1 : 0);
        tool->m_widget = w;
    } else {
        QAction *action = nullptr;
        if (row.kind == ToolKind::Holder) {
            auto *menu = new QMenu(text(row.text), owner);
            menu->setObjectName(key);
            tool->m_menu = menu;
            // The menu's own action stands for the holder, so adding it to a bar or another menu
            // is enough to open the menu from there.
            action = menu->menuAction();
        } else {
            action = new QAction(text(row.text), owner);
            if (row.kind == ToolKind::Separator)
                action->setSeparator(true);
        }
        action->setObjectName(key);
        action->setIcon(imageFor(row.image));
        if (row.text)
            action->setToolTip(text(row.text).remove(QLatin1Char('&')));
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (row.kind == ToolKind::Option || row.kind == ToolKind::Check)
            action->setCheckable(true);
        if (row.kind == ToolKind::Option && row.group) {
            const QString group = QString::fromUtf8(row.group);
            // A reference into the hash: the group's first option inserts a null entry, which the
            // new group then fills for the options that follow.
            QActionGroup *&g = m_groups[group];
            if (!g) {
                g = new QActionGroup(this);
                g->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
            }
            g->addAction(action);
        }
        // The action has joined its group by now, so if two options of one group start checked,
        // the later row wins and the earlier is cleared.
        action->setChecked(row.start & Checked);

        // Where the tool shows: in its holder's menu, else on the bar itself.
        if (holderMenu) {
            holderMenu->addAction(action);
        } else if (auto *tb = qobject_cast<QToolBar *>(m_bar)) {
            tb->addAction(action);
            // The button exists only after addAction(). Instant popup opens the menu on a press,
            // where the default mode waits for the button to be held down.
            if (auto *button = qobject_cast<QToolButton *>(tb->widgetForAction(action));
                button && tool->m_menu)
                button->setPopupMode(QToolButton::InstantPopup);
        } else if (auto *mb = qobject_cast<QMenuBar *>(m_bar)) {
            mb->addAction(action);
        } else if (m_popupRoot) {
            m_popupRoot->addAction(action);
        }

        // The lambda keeps its own copy of the key, as the row is needed only while building.
        if (row.kind != ToolKind::Separator && row.kind != ToolKind::Holder)
            connect(action, &QAction::triggered, this, [this, key] { emit toolClick(key); });
        tool->m_action = action;
    }

    // The setters act through m_menu, m_action or m_widget, so they run after these are set. A
    // start of 5 (Disabled | Checked) was checked above and is turned off here.
    tool->setEnabled(!(row.start & Disabled));
    tool->setVisible(!(row.start & Hidden));
    // The hash holds plain pointers; they stay valid as m_tools grows, because each Tool is
    // allocated on its own and only its unique_ptr moves.
    m_byKey.insert(key, tool.get());
    m_tools.push_back(std::move(tool));
}

Tool *SmartUI::tool(const QString &key) const
{
    return m_byKey.value(key, nullptr);
}

QStringList SmartUI::keys() const
{
    QStringList out;
    for (const auto &t : m_tools)
        out << t->key();
    return out;
}

void SmartUI::setVisible(bool on)
{
    if (m_bar)
        m_bar->setVisible(on);
}

bool SmartUI::isVisible() const
{
    return m_bar && !m_bar->isHidden();
}

void SmartUI::setEnabled(bool on)
{
    // Kept apart from the bar because a popup style has none; SmartUI::popup() reads this flag.
    m_enabled = on;
    if (m_bar)
        m_bar->setEnabled(on);
}

bool SmartUI::isEnabled() const
{
    return m_enabled;
}

bool SmartUI::popup(const QString &key, const QPoint &globalPos)
{
    // A disabled control opens nothing.
    Tool *t = tool(key);
    return m_enabled && t && t->popup(globalPos);
}

} // namespace controls
