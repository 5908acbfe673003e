// SPDX-License-Identifier: MIT
#pragma once
// What the control shows while a drawing loads: a box over the view that
// names the drawing, says which step runs and for how long, and that Esc
// cancels. It appears only when the load takes long enough to be noticed.

#include "ddvue/load/loadjob.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace ddvue {

class LoadProgress final : public QWidget {
public:
    explicit LoadProgress(QWidget *parent);

    void begin(const QString &path);
    void setStage(LoadStage stage);
    void end();
    bool active() const { return m_active; }
    // The text as shown (for tests and hosts that show it elsewhere).
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void appear();
    void refresh();

    QString m_name;
    QString m_stage;
    QElapsedTimer m_clock;
    QTimer m_tick;
    bool m_active = false;
};

} // namespace ddvue
