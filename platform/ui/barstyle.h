// SPDX-License-Identifier: MIT
#pragma once
// The application's style, with the one picture every window with a menu
// or tool bar asks for at once drawn here: the arrow a bar shows when it
// overflows. The style's own arrow is a picture file, and reading it made
// the toolkit load every image-format plugin it has (twelve, with the
// libraries they link) at every start, before any window showed.

#include <QProxyStyle>

namespace ui {

class BarStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace ui
