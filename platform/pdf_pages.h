// Pages of a PDF document drawn from drawing primitives: text, lines,
// filled rectangles and tables, placed in millimetres on A4 portrait pages.
// The layout of a document (what goes where) lives with its caller, which
// can draw onto a recording Pages in its tests; OpenPdf gives the pages the
// layer writes with the toolkit's own PDF writer, on either face (a program
// without a window gets what drawing text needs when the first document is
// opened, and nothing before).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace pdf {

constexpr double kPageWidthMm = 210.0;  // A4 portrait
constexpr double kPageHeightMm = 297.0;

struct Colour {
    int r = 0, g = 0, b = 0;
    bool operator==(const Colour&) const = default;
};

enum class Align { Left, Centre, Right };

struct TextStyle {
    double sizePt = 9.0;
    bool bold = false;
    Align align = Align::Left;  // about the x given
    Colour colour{};
    bool vertical = false;  // turned a quarter anticlockwise, reading upwards (a y-axis title)
};

struct Point {
    double x = 0, y = 0;  // mm from the page's top-left corner, y down
};

struct TableColumn {
    std::string title;
    double widthMm = 20.0;
    Align align = Align::Left;
};

class Pages {
public:
    virtual ~Pages() = default;
    // Ends the page drawn so far and starts the next (the first page is
    // there from the start).
    virtual void newPage() = 0;
    // One line of text; y is its baseline. Text wider than maxWidthMm (> 0)
    // is shortened with an ellipsis.
    virtual void text(double x, double y, const std::string& text, const TextStyle& style,
                      double maxWidthMm = 0) = 0;
    // Joined straight lines; widthMm the pen's.
    virtual void polyline(const std::vector<Point>& points, double widthMm, Colour colour) = 0;
    virtual void fillRect(double x, double y, double width, double height, Colour colour) = 0;
    // A table whose top-left corner is (x, y): a bold header row of the
    // columns' titles, a rule under it, then the rows, each rowHeightMm high;
    // a cell's text is shortened to its column's width.
    virtual void table(double x, double y, double rowHeightMm, double sizePt,
                       const std::vector<TableColumn>& columns,
                       const std::vector<std::vector<std::string>>& rows) = 0;
    // Writes the document; false with the reason when it could not be
    // written (nothing is then left at the path).
    virtual bool finish(std::string* error) = 0;
};

// A PDF document to be written to `path` when finished, with `title` in its
// properties. Null with the reason when drawing cannot start.
std::unique_ptr<Pages> OpenPdf(const std::string& path, const std::string& title,
                               std::string* error);

}  // namespace pdf
