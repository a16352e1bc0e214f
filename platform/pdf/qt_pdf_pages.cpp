// The toolkit's PDF writer behind pdf::Pages (platform/pdf_pages.h). The
// document goes to a temporary file beside the path and replaces it only
// when complete, so a failed report leaves no half file that looks whole.
//
// Drawing text needs the graphical application object (its fonts). The Qt
// face has one; a program without a window (kelvara-cli on the real-time
// face, the tests) gets one on the "offscreen" platform the first time a
// document is opened: its other work never starts it.
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <clocale>
#include <cstdio>
#include <memory>

#include "platform/pdf_pages.h"

namespace pdf {
namespace {

// The graphical application, made on the offscreen platform when the
// program has none. Its constructor sets the C library's locale from the
// environment; the program's numbers are written with a point, so the
// locale the program had is put back.
bool EnsureGuiApplication(std::string* error) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return true;
    if (QCoreApplication::instance()) {
        *error = "this program's Qt application cannot draw text";
        return false;
    }
    static int argc = 3;
    static char arg0[] = "kelvara", arg1[] = "-platform", arg2[] = "offscreen";
    static char* argv[] = {arg0, arg1, arg2, nullptr};
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    // Its start-up notes (no runtime directory and the like) are no news to
    // the user of a command line: they are dropped, its later warnings not.
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtFatalMsg) std::fputs(qPrintable(message + '\n'), stderr);
        });
    new QGuiApplication(argc, argv);  // lives until the process ends, as the Qt face's does
    qInstallMessageHandler(previous);
    std::setlocale(LC_ALL, locale.c_str());
    return true;
}

QColor ToQColor(Colour c) { return QColor(c.r, c.g, c.b); }

class QtPdfPages final : public Pages {
public:
    QtPdfPages(const std::string& path, const std::string& title)
        : file_(QString::fromStdString(path)) {
        if (!file_.open(QIODevice::WriteOnly)) return;
        writer_ = std::make_unique<QPdfWriter>(&file_);
        writer_->setTitle(QString::fromStdString(title));
        writer_->setCreator(QStringLiteral("kelvara"));
        writer_->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                           QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pxPerMm_ = writer_->resolution() / 25.4;
        painter_.begin(writer_.get());
        painter_.setRenderHint(QPainter::Antialiasing);
    }
    ~QtPdfPages() override {
        if (painter_.isActive()) painter_.end();
        file_.cancelWriting();  // an unfinished document is not kept
    }

    bool opened(std::string* error) const {
        if (painter_.isActive()) return true;
        *error = file_.errorString().toStdString();
        if (error->empty()) *error = "the PDF cannot be started";
        return false;
    }

    void newPage() override { writer_->newPage(); }

    void text(double x, double y, const std::string& text, const TextStyle& style,
              double maxWidthMm) override {
        const QFont font = Font(style.sizePt, style.bold);
        painter_.setFont(font);
        painter_.setPen(ToQColor(style.colour));
        const QFontMetricsF metrics(font, writer_.get());
        QString s = QString::fromStdString(text);
        if (maxWidthMm > 0) s = metrics.elidedText(s, Qt::ElideRight, maxWidthMm * pxPerMm_);
        const double width = metrics.horizontalAdvance(s);
        const double shift = style.align == Align::Left     ? 0
                             : style.align == Align::Centre ? width / 2
                                                            : width;
        painter_.save();
        painter_.translate(x * pxPerMm_, y * pxPerMm_);
        if (style.vertical) painter_.rotate(-90);
        painter_.drawText(QPointF(-shift, 0), s);
        painter_.restore();
    }

    void polyline(const std::vector<Point>& points, double widthMm, Colour colour) override {
        if (points.size() < 2) return;
        QPen pen(ToQColor(colour));
        pen.setWidthF(widthMm * pxPerMm_);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        QPainterPath path(QPointF(points[0].x * pxPerMm_, points[0].y * pxPerMm_));
        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo(points[i].x * pxPerMm_, points[i].y * pxPerMm_);
        painter_.drawPath(path);
    }

    void fillRect(double x, double y, double width, double height, Colour colour) override {
        painter_.fillRect(QRectF(x * pxPerMm_, y * pxPerMm_, width * pxPerMm_, height * pxPerMm_),
                          ToQColor(colour));
    }

    void table(double x, double y, double rowHeightMm, double sizePt,
               const std::vector<TableColumn>& columns,
               const std::vector<std::vector<std::string>>& rows) override {
        const double padding = 1.0;
        const double baseline = rowHeightMm * 0.72;
        double width = 0;
        for (const TableColumn& c : columns) width += c.widthMm;
        auto row = [&](double top, const std::vector<std::string>& cells, bool bold) {
            double left = x;
            for (size_t i = 0; i < columns.size(); ++i) {
                const TableColumn& c = columns[i];
                const double at = c.align == Align::Left    ? left + padding
                                  : c.align == Align::Right ? left + c.widthMm - padding
                                                            : left + c.widthMm / 2;
                TextStyle style;
                style.sizePt = sizePt;
                style.bold = bold;
                style.align = c.align;
                if (i < cells.size())
                    text(at, top + baseline, cells[i], style, c.widthMm - 2 * padding);
                left += c.widthMm;
            }
        };
        std::vector<std::string> titles;
        for (const TableColumn& c : columns) titles.push_back(c.title);
        row(y, titles, true);
        polyline({{x, y + rowHeightMm}, {x + width, y + rowHeightMm}}, 0.25, Colour{});
        for (size_t r = 0; r < rows.size(); ++r) {
            const double top = y + rowHeightMm * double(r + 1);
            if (r % 2 == 1)
                fillRect(x, top, width, rowHeightMm, Colour{242, 242, 242});  // banded, for the eye
            row(top, rows[r], false);
        }
    }

    bool finish(std::string* error) override {
        if (!painter_.end()) {
            *error = "the PDF could not be drawn";
            file_.cancelWriting();
            return false;
        }
        if (!file_.commit()) {
            *error = file_.errorString().toStdString();
            return false;
        }
        return true;
    }

private:
    QFont Font(double sizePt, bool bold) const {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setStyleHint(QFont::SansSerif);
        // No ligatures: "fi" and "fl" stay letters a reader can search and copy.
        font.setStyleStrategy(QFont::PreferNoShaping);
        font.setPointSizeF(sizePt);
        font.setBold(bold);
        return font;
    }

    QSaveFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    QPainter painter_;
    double pxPerMm_ = 1.0;
};

}  // namespace

std::unique_ptr<Pages> OpenPdf(const std::string& path, const std::string& title,
                               std::string* error) {
    if (!EnsureGuiApplication(error)) return nullptr;
    auto pages = std::make_unique<QtPdfPages>(path, title);
    if (!pages->opened(error)) return nullptr;
    return pages;
}

}  // namespace pdf
