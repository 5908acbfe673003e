// SPDX-License-Identifier: MIT
#include "treesight.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace controls {

namespace {

class SightAcross final : public QObject {
public:
    explicit SightAcross(QTreeView &tree) : QObject(&tree), m_tree(tree), m_treeObject(&tree)
    {
        m_adjust.setSingleShot(true);
        m_adjust.setInterval(0);
        connect(&m_adjust, &QTimer::timeout, this, &SightAcross::adjust);
        QScrollBar *across = m_tree.horizontalScrollBar();
        // Whatever moves the tree across while the name is kept in sight
        // (its own scrolling to an item, a wider column) is followed by
        // bringing the name back.
        connect(across, &QScrollBar::valueChanged, this, &SightAcross::schedule);
        connect(across, &QScrollBar::rangeChanged, this, &SightAcross::schedule);
        m_tree.viewport()->installEventFilter(this);
        across->installEventFilter(this);
        m_tree.installEventFilter(this);
        watchSelection();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The tree's parts still send events while its destructor takes it
        // apart, when it is a tree no more: nothing of the tree is asked then.
        if (!qobject_cast<QAbstractItemView *>(m_treeObject))
            return QObject::eventFilter(watched, event);
        watchSelection();
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            // The user looks elsewhere; a click that picks an item starts
            // keeping that one.
            m_keep = false;
            break;
        case QEvent::Resize:
            if (watched == m_tree.viewport())
                schedule();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The tree's selection, also after the tree was given another model.
    void watchSelection()
    {
        QItemSelectionModel *selection = m_tree.selectionModel();
        if (selection == m_selection)
            return;
        m_selection = selection;
        if (selection) {
            connect(selection, &QItemSelectionModel::currentChanged, this, [this] {
                m_keep = true;
                schedule();
            });
        }
    }

    void schedule()
    {
        if (m_keep && !m_adjusting)
            m_adjust.start();
    }

    void adjust()
    {
        const QModelIndex current = m_tree.currentIndex();
        if (!m_keep || !current.isValid())
            return;
        const QRect item = m_tree.visualRect(current);
        if (!item.isValid())
            return;
        QScrollBar *across = m_tree.horizontalScrollBar();
        const int value = across->value();
        // In the tree's own coordinates: where the item begins (its check
        // box or icon) and where its name ends.
        const int begin = item.left() + value;
        const int end = begin + m_tree.sizeHintForIndex(current).width();
        const int width = m_tree.viewport()->width();
        // Its branch mark stays in sight with it.
        const int from = std::max(0, begin - m_tree.indentation());
        int wanted = value;
        if (end - value > width)
            wanted = std::min(end - width, from);
        else if (begin - value < 0)
            wanted = from;
        wanted = std::clamp(wanted, across->minimum(), across->maximum());
        if (wanted == value)
            return;
        m_adjusting = true;
        across->setValue(wanted);
        m_adjusting = false;
    }

    QTreeView &m_tree;
    QObject *const m_treeObject; // the tree as an object, which it is to its end
    QTimer m_adjust;
    QPointer<QItemSelectionModel> m_selection;
    bool m_keep = false;
    bool m_adjusting = false;
};

} // namespace

void keepCurrentInSightAcross(QTreeView &tree)
{
    new SightAcross(tree);
}

} // namespace controls
