// SPDX-License-Identifier: MIT
#pragma once
// The splash window shown while the program starts: a borderless picture
// with a one-line frame, no task-bar button, the busy pointer, centred
// across the screen and a little above its middle. Showing it marks the
// start-up as running.

#include <QPixmap>
#include <QWidget>

namespace sketra {

struct AppState;

class FormSplash : public QWidget {
    Q_OBJECT
public:
    explicit FormSplash(AppState &state, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The picture is drawn once: the window is painted again and again
    // while the start-up lets window events run.
    QPixmap m_picture;
};

// Places a window centred across its screen with its top at
// (screen height − height) / 2.2.
void placeRaisedCentre(QWidget &window);

} // namespace sketra
