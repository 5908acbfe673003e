// SPDX-License-Identifier: MIT
#pragma once
// Printing the drawing on one page through Qt's printing. The dialog is a
// seam: the control asks `PrintSetup` to let the user set the printer up,
// and tests answer it with a PDF file.

#include "ddvue/errors.h"
#include "ddvue/view/viewport.h"

#include <QRectF>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;
class QWidget;

namespace ddvue {

struct PrintRequest {
    bool showDialog = true; // let the user choose printer and page first
    bool viewOnly = false;  // what the view shows; false: the whole drawing
    bool fitToPage = true;  // as large as the page allows; false: at the view's scale
};

// Shows the print dialog for `printer`; false when the user cancels.
using PrintSetup = std::function<bool(QPrinter &printer, QWidget *parent)>;
PrintSetup printDialog();

// Paints through a viewport of the page's size.
using PagePainter = std::function<void(QPainter &, const Viewport &)>;

// Nothing when printed or cancelled; the failure when the printer refused.
std::optional<Failure> printDrawing(const PrintRequest &request, const PrintSetup &setup, QWidget *parent,
                                    const Viewport &view, const QRectF &extents, const PagePainter &paint);

} // namespace ddvue
