// SPDX-License-Identifier: MIT
#include "printout.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

namespace ddvue {

// Sets up a printer, maps the drawing onto its page and hands the painting to the caller's
// function. Setup runs before the painter begins, and the page is measured after both, so the
// user's choices in the dialog count.
PrintSetup printDialog()
{
    return [](QPrinter &printer, QWidget *parent) {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("打印"));
        return dialog.exec() == QDialog::Accepted;
    };
}

std::optional<Failure> printDrawing(const PrintRequest &request, const PrintSetup &setup, QWidget *parent,
                                    const Viewport &view, const QRectF &extents, const PagePainter &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set ahead of the dialog as its starting choice; square extents give portrait.
    printer.setPageOrientation(extents.width() > extents.height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Cancelling returns the same empty result as a finished print; an empty setup function skips
    // the dialog.
    if (request.showDialog && setup && !setup(printer, parent))
        return std::nullopt;
    QPainter painter;
    if (!painter.begin(&printer))
        return Failure::PrintFailed;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    Viewport paper(page.size(), view.centre(), view.scale());
    const QRectF shown = request.viewOnly ? view.visible() : extents;
    // Without fitting, a view scale of 2 on a 1200 dpi printer becomes 2 * 1200 / 96 = 25.
    if (request.fitToPage) {
        paper.fit(shown);
    } else {
        // The view's scale in pixels of the screen, carried over to the
        // printer's resolution.
        paper = Viewport(page.size(), shown.center(), view.scale() * printer.resolution() / 96.0);
    }
    paint(painter, paper);
    return painter.end() ? std::nullopt : std::optional<Failure>(Failure::PrintFailed);
}

} // namespace ddvue
