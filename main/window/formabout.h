// SPDX-License-Identifier: MIT
#pragma once
// The about box: the program's picture in a borderless window with a
// one-line frame; a click anywhere closes it, and its one link key at the
// lower right opens the maker's web site and leaves the box open.

#include <QDialog>

namespace controls {
class SmartUI;
}
namespace ui {
class Desktop;
}

namespace sketra {

// The maker's web address, shown on the link key and opened by it.
inline constexpr char MakerWebAddress[] = "https://www.torvane.example/";

class FormAbout : public QDialog {
    Q_OBJECT
public:
    FormAbout(ui::Desktop &desktop, QWidget *parent = nullptr);

    controls::SmartUI &linkBar() const { return *m_link; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    ui::Desktop &m_desktop;
    controls::SmartUI *m_link = nullptr;
};

} // namespace sketra
