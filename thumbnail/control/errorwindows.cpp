// SPDX-License-Identifier: MIT
#include "errorwindows.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace thumbnail {

namespace {

class Filter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *window = static_cast<QWidget *>(watched);
            if (window->isWindow() && isRefusedCaption(window->windowTitle()))
                refuse(window);
        }
        return false;
    }

private:
    // The show event comes before the window reaches the screen: kept off
    // it, the window is then closed as its own close would (a dialog ends
    // its loop as cancelled), and may show again once its caption changes.
    static void refuse(QWidget *window)
    {
        const bool keptOffAlready = window->testAttribute(Qt::WA_DontShowOnScreen);
        window->setAttribute(Qt::WA_DontShowOnScreen);
        QMetaObject::invokeMethod(
            window,
            [w = QPointer<QWidget>(window), keptOffAlready] {
                if (!w)
                    return;
                if (auto *dialog = qobject_cast<QDialog *>(w.data()))
                    dialog->done(QDialog::Rejected);
                else if (!w->close())
                    w->hide();
                if (w && !keptOffAlready)
                    w->setAttribute(Qt::WA_DontShowOnScreen, false);
            },
            Qt::QueuedConnection);
    }
};

int g_holders = 0;
QPointer<Filter> g_filter;

} // namespace

bool isRefusedCaption(QStringView caption)
{
    return caption.compare(u"Fax4Decode Error", Qt::CaseInsensitive) == 0 || caption.contains(u" Error");
}

ErrorWindowRefusal::ErrorWindowRefusal()
{
    if (g_holders++ == 0 && qApp) {
        g_filter = new Filter(qApp);
        qApp->installEventFilter(g_filter);
    }
}

ErrorWindowRefusal::~ErrorWindowRefusal()
{
    if (--g_holders == 0)
        delete g_filter.data();
}

} // namespace thumbnail
