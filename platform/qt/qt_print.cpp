// Printing a widget: the print dialog (whose "print to file" gives a PDF), then
// the widget's own painting replayed onto the printer. The widget is rendered
// into a QPicture, a recording of its drawing commands, and the picture is
// drawn scaled onto the printer: text and lines come out at the printer's
// resolution. (Rendering straight onto a QPrinter would make Qt go through a
// bitmap of the whole page at printer resolution, near a gigabyte at 1200 dpi.)
#include "platform/qt/qt_print.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/userint.h"

namespace {

// One dimension of the print area in printer pixels; 0 when it follows the
// other in proportion.
double AreaDimension(int attribute, double paper, int resolution) {
    if (attribute == VAL_USE_ENTIRE_PAPER) return paper;
    if (attribute > 0) return attribute * resolution / 25.4;  // millimetres
    return 0;
}

// How much to enlarge the widget's pixels onto the printer's; paperHeight is
// what the header line leaves of the page.
double PrintScale(const QWidget& widget, const QPrinter& printer, double paperHeight,
                  bool scaleToPrintArea, int areaHeight, int areaWidth) {
    const double paperWidth = printer.width();
    const double width = widget.width();
    const double height = widget.height();
    double scale;
    if (scaleToPrintArea) {
        double areaW = AreaDimension(areaWidth, paperWidth, printer.resolution());
        double areaH = AreaDimension(areaHeight, paperHeight, printer.resolution());
        if (areaW <= 0 && areaH <= 0) {
            areaW = paperWidth;
            areaH = paperHeight;
        }
        // The dimension given fixes the scale; the other follows (aspect ratio
        // kept). With both given, the image fits inside both.
        scale = std::min(areaW > 0 ? areaW / width : 1e9, areaH > 0 ? areaH / height : 1e9);
    } else {
        // Its own size: the widget's physical size on the screen.
        scale = double(printer.logicalDpiX()) / std::max(1, widget.logicalDpiX());
    }
    // Never beyond the paper: a part cut off would be lost from the printout.
    return std::min({scale, paperWidth / width, paperHeight / height});
}

// The header line at the top of the page, in the panel's font at 9 points,
// shortened in the middle if wider than the page; returns the height it
// takes with the gap below it, in printer pixels.
double DrawHeader(QPainter& painter, const QPrinter& printer, const QWidget& widget,
                  const std::string& header) {
    if (header.empty()) return 0;
    QFont font = widget.font();
    font.setPointSizeF(9.0);
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString text =
        metrics.elidedText(QString::fromStdString(header), Qt::ElideMiddle, printer.width());
    painter.setPen(Qt::black);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    return metrics.height() * 1.8;
}

}  // namespace

int QtPrintWidget(QWidget* widget, const std::string& fileName, const std::string& header,
                  bool scaleToPrintArea, bool interactive, int areaHeight, int areaWidth) {
    if (widget == nullptr || widget->width() <= 0 || widget->height() <= 0) return -1;

    QPrinter printer(QPrinter::HighResolution);
    // The panel and the charts are wide: start the page in the orientation of
    // the item, the user may still change it in the dialog.
    printer.setPageOrientation(widget->width() > widget->height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    if (!fileName.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(fileName));
    } else if (interactive) {
        QPrintDialog dialog(&printer, widget->window());
        if (dialog.exec() != QDialog::Accepted) return -2;
    }

    QPicture picture;
    {
        // What only the screen needs (a chart's "Autoscale" button) stays
        // off the paper.
        std::vector<QWidget*> hidden;
        for (QWidget* child : widget->findChildren<QWidget*>())
            if (child->property(kScreenOnlyProperty).toBool() && child->isVisible()) {
                child->setVisible(false);
                hidden.push_back(child);
            }
        QPainter recorder(&picture);
        widget->render(&recorder, QPoint(), QRegion(),
                       QWidget::DrawWindowBackground | QWidget::DrawChildren);
        for (QWidget* child : hidden) child->setVisible(true);
    }

    QPainter painter;
    if (!painter.begin(&printer)) return -3;
    const double top = DrawHeader(painter, printer, *widget, header);
    const double scale = PrintScale(*widget, printer, printer.height() - top, scaleToPrintArea,
                                    areaHeight, areaWidth);
    painter.translate(0, top);
    // A picture keeps no bounds: what a widget paints beyond its edges (the
    // screen would clip it) must not reach the paper either.
    painter.setClipRect(QRectF(0, 0, widget->width() * scale, widget->height() * scale));
    // Playing a picture already enlarges it from its own resolution to the
    // printer's; the scale above is from widget pixels to printer pixels.
    painter.scale(scale * picture.logicalDpiX() / printer.logicalDpiX(),
                  scale * picture.logicalDpiY() / printer.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    if (!painter.end() || printer.printerState() == QPrinter::Error) return -4;
    return 0;
}
