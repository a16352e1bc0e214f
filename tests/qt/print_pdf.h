// Reading back a printed PDF in the Qt print tests: its page count and size
// (pdfinfo) and where the ink is on its first page (pdftoppm at 72 pixels per
// inch, so one pixel is one point).
#pragma once

#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <cstdio>
#include <string>

struct PdfFacts {
    int pages = 0;
    double widthPt = 0, heightPt = 0;
    QRect ink;  // bounding box of the non-white pixels, in points
    // The same below the first band of ink rows (the header line) and the
    // blank rows under it: the printed item itself.
    QRect body;
    std::string text;  // the text the page carries as text
};

inline std::string RunCommand(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

inline PdfFacts ReadPdf(const std::string& pdf) {
    PdfFacts facts;
    const QString info = QString::fromStdString(RunCommand("pdfinfo '" + pdf + "' 2>/dev/null"));
    auto pages = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    if (pages.hasMatch()) facts.pages = pages.captured(1).toInt();
    auto size = QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(info);
    if (size.hasMatch()) {
        facts.widthPt = size.captured(1).toDouble();
        facts.heightPt = size.captured(2).toDouble();
    }
    facts.text = RunCommand("pdftotext -l 1 '" + pdf + "' - 2>/dev/null");
    const std::string png = pdf + ".png";
    RunCommand("pdftoppm -r 72 -f 1 -l 1 -singlefile -png '" + pdf + "' '" + pdf + "'");
    QImage image(QString::fromStdString(png));
    enum { kAbove, kHeader, kGap, kBody } band = kAbove;
    for (int y = 0; y < image.height(); ++y) {
        QRect row;
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() < 240) row |= QRect(x, y, 1, 1);
        facts.ink |= row;
        if (band == kAbove && !row.isEmpty()) band = kHeader;
        else if (band == kHeader && row.isEmpty()) band = kGap;
        else if (band == kGap && !row.isEmpty()) band = kBody;
        if (band == kBody) facts.body |= row;
    }
    return facts;
}
