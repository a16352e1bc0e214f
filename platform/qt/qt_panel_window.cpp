#include "platform/qt/qt_panel_window.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/model/face_interface.h"
#include "platform/qt/qt_face_internal.h"
#include "platform/qt/qt_strip_chart.h"
#include "platform/qt/qt_table.h"
#include "platform/qt/qt_widgets.h"
#include "platform/qt/qt_xy_graph.h"

namespace qtface {

using model::Kind;

namespace {

constexpr int kCaptionHeight = 16;  // design pixels above a captioned control
constexpr const char* kPanelProperty = "kelvaraPanel";
constexpr const char* kControlProperty = "kelvaraControl";
// The displays' values and the charts' new points reach the screen at most 20
// times a second: smooth enough for a chart that moves a pixel or two a
// frame and for numbers nobody reads faster, and each batch is a repaint of
// both charts (a third of the program's time while plotting).
constexpr qint64 kBatchIntervalMs = 50;

QColor Rgb(int rgb) { return QColor::fromRgb(static_cast<QRgb>(rgb & 0xFFFFFF)); }
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool CaptionAbove(Kind k) {
    return k == Kind::Ring || k == Kind::Numeric || k == Kind::Switch || k == Kind::Text ||
           k == Kind::TextBox || k == Kind::Meter || k == Kind::Table || k == Kind::Graph;
}

int ClampInt(double v) {
    if (!(v == v)) return 0;
    return static_cast<int>(
        std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The design rectangle scaled, edges rounded so neighbours stay neighbours.
QRect Scaled(const QRect& r, double sx, double sy) {
    const int l = static_cast<int>(std::lround(r.left() * sx));
    const int t = static_cast<int>(std::lround(r.top() * sy));
    const int rr = static_cast<int>(std::lround((r.left() + r.width()) * sx));
    const int b = static_cast<int>(std::lround((r.top() + r.height()) * sy));
    return QRect(l, t, std::max(1, rr - l), std::max(1, b - t));
}

void SetTextColor(QWidget* w, int rgb) {
    QPalette pal = w->palette();
    const QColor c = Rgb(rgb);
    // Most changes are of the value: setting the same palette again costs a
    // palette change event and a repaint.
    if (pal.color(QPalette::Active, QPalette::Text) == c &&
        pal.color(QPalette::Inactive, QPalette::WindowText) == c)
        return;
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        pal.setColor(group, QPalette::Text, c);
        pal.setColor(group, QPalette::WindowText, c);
        pal.setColor(group, QPalette::ButtonText, c);
    }
    w->setPalette(pal);
}

}  // namespace

// The panel's contents: re-places the controls when it is resized.
class ContentsWidget : public QWidget {
public:
    explicit ContentsWidget(PanelWindow* window) : QWidget(window), window_(window) {}

protected:
    void resizeEvent(QResizeEvent*) override { window_->onContentsResized(); }

private:
    PanelWindow* window_;
};

PanelWindow::PanelWindow(const model::Panel& panel)
    : handle_(panel.handle),
      designWidth_(panel.designWidth),
      designHeight_(panel.designHeight),
      scaleContents_(panel.scaleContents) {
    setObjectName(Q(panel.name));
    contents_ = new ContentsWidget(this);
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setProperty(kPanelProperty, handle_);
    contents_->setAutoFillBackground(true);
    // The contents fill the window while it is large enough for their texts
    // in the default font; on a smaller screen they scroll.
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("contentsScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setWidget(contents_);
    setCentralWidget(scroll_);
    baseFontPt_ = QApplication::font().pointSizeF() > 0 ? QApplication::font().pointSizeF() : 9.0;
    buildMenus(panel);
    if (designWidth_ <= 0) designWidth_ = panel.width > 0 ? panel.width : 800;
    if (designHeight_ <= 0) designHeight_ = panel.height > 0 ? panel.height : 600;

    for (const model::Decoration& d : panel.decorations) {
        auto* frame = new QGroupBox(Q(d.label), contents_);
        frame->setProperty(kPanelProperty, handle_);
        frames_.emplace_back(frame, QRect(d.left, d.top, d.width, d.height));
    }
    for (const model::Control& c : panel.controls) buildControl(c);
    qApp->installEventFilter(this);
    displayTimer_.setSingleShot(true);
    connect(&displayTimer_, &QTimer::timeout, this, [this] { flushDisplays(); });
    sinceDisplays_.start();
    minScale_ = smallestReadableScale();
    keepContentsReachable();
    applyPanel(panel);
    relayout();
}

double PanelWindow::smallestReadableScale() const {
    const QFontMetrics fm(QApplication::font());
    const double line = fm.height();
    double scale = 0.0;
    auto needs = [&](double pixels, int designPixels) {
        if (designPixels > 0) scale = std::max(scale, pixels / designPixels);
    };
    for (const auto& [frame, r] : frames_)
        needs(fm.horizontalAdvance(frame->title()) + 24, r.width());
    for (const auto& [id, v] : views_) {
        if (v.caption) {
            needs(line, v.kind == Kind::Led ? v.design.height() : kCaptionHeight);
            needs(fm.horizontalAdvance(v.caption->text()) + 2,
                  v.kind == Kind::Led ? 220 : v.design.width() + 8);
        }
        switch (v.kind) {
            case Kind::Button:
            case Kind::Toggle:
                if (auto* b = qobject_cast<QPushButton*>(v.widget))
                    needs(fm.horizontalAdvance(b->text()) + 12, v.design.width());
                needs(line + 4, v.design.height());
                break;
            case Kind::Ring:
            case Kind::Numeric:
            case Kind::Text:
            case Kind::Switch:
            case Kind::Meter:
                needs(line + 4, v.design.height());  // a line inside the control's frame
                break;
            case Kind::Label: needs(line, v.design.height()); break;
            default: break;
        }
    }
    // Never above 1: at its design size the panel shows the default font.
    return std::clamp(scale, 0.1, 1.0);
}

// The contents may not become smaller than the readable scale allows (or,
// while they do not scale, than their controls' present places).
void PanelWindow::keepContentsReachable() {
    const QSize design = designContentsSize();
    const double sx = scaleContents_ ? minScale_ : sx_, sy = scaleContents_ ? minScale_ : sy_;
    contents_->setMinimumSize(static_cast<int>(std::ceil(design.width() * sx)),
                              static_cast<int>(std::ceil(design.height() * sy)));
}

PanelWindow::~PanelWindow() {
    if (qApp) qApp->removeEventFilter(this);
}

QSize PanelWindow::designContentsSize() const {
    const int menuH = menuBar() ? menuBar()->sizeHint().height() : 0;
    return QSize(designWidth_, std::max(1, designHeight_ - menuH));
}

QWidget* PanelWindow::controlWidget(int control) const {
    if (control == 0) return contents_;
    auto it = views_.find(control);
    return it == views_.end() ? nullptr : it->second.widget;
}

// ---- building ---------------------------------------------------------------------

void PanelWindow::buildMenus(const model::Panel& panel) {
    for (const model::Menu& menu : panel.menus) {
        QMenu* m = menuBar()->addMenu(Q(menu.label));
        for (const model::MenuItem& item : menu.items) {
            if (item.separator) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(Q(item.label));
            a->setObjectName(Q(item.name));
            a->setCheckable(item.checkable);
            a->setChecked(item.checked);
            a->setEnabled(!item.dimmed);
            const int id = item.id;
            connect(a, &QAction::triggered, this, [this, a, id] {
                // The item's callback decides the checked state; show the
                // model's until it does.
                if (const model::Panel* p = model::FindPanel(handle_)) {
                    if (const model::MenuItem* mi = model::FindMenuItem(p->menuBar, id)) {
                        QSignalBlocker block(a);
                        a->setChecked(mi->checked);
                    }
                }
                core::PostMenuEvent(handle_, id);
                ScheduleProcessing();
            });
            actions_[id] = a;
        }
    }
}

void PanelWindow::buildControl(const model::Control& c) {
    if (c.kind == Kind::Timer) return;
    View v;
    v.id = c.id;
    v.kind = c.kind;
    v.design = QRect(c.left, c.top, c.width, c.height);
    switch (c.kind) {
        case Kind::Ring: {
            auto* w = new QComboBox(contents_);
            w->setFocusPolicy(Qt::StrongFocus);
            v.widget = w;
            break;
        }
        case Kind::Numeric:
            if (c.isDouble) {
                auto* w = new QDoubleSpinBox(contents_);
                w->setKeyboardTracking(false);
                v.widget = w;
            } else {
                auto* w = new QSpinBox(contents_);
                w->setKeyboardTracking(false);
                v.widget = w;
            }
            if (c.indicator) {
                auto* s = static_cast<QAbstractSpinBox*>(v.widget);
                s->setReadOnly(true);
                s->setButtonSymbols(QAbstractSpinBox::NoButtons);
                s->setFocusPolicy(Qt::NoFocus);
            }
            static_cast<QAbstractSpinBox*>(v.widget)->setCorrectionMode(
                QAbstractSpinBox::CorrectToNearestValue);
            v.entry = !c.indicator;
            break;
        case Kind::Switch: v.widget = new SwitchWidget(contents_); break;
        case Kind::Button: v.widget = new QPushButton(contents_); break;
        case Kind::Toggle: {
            auto* w = new QPushButton(contents_);
            w->setCheckable(true);
            v.widget = w;
            break;
        }
        case Kind::Text: {
            auto* w = new QLineEdit(contents_);
            w->setReadOnly(c.indicator);
            if (c.indicator) w->setFocusPolicy(Qt::ClickFocus);
            v.widget = w;
            v.entry = !c.indicator;
            break;
        }
        case Kind::TextBox: {
            auto* w = new QPlainTextEdit(contents_);
            w->setReadOnly(!c.callback);
            w->setLineWrapMode(QPlainTextEdit::NoWrap);
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            w->document()->setDefaultFont(mono);
            v.widget = w;
            break;
        }
        case Kind::Meter: v.widget = new MeterWidget(contents_); break;
        case Kind::StripChart: {
            const int panel = handle_, id = c.id;
            v.widget = new StripChartWidget(
                [panel, id]() -> model::ChartData* {
                    model::Control* ctl = model::FindControl(panel, id);
                    return ctl ? &ctl->chart : nullptr;
                },
                contents_);
            break;
        }
        case Kind::Led: v.widget = new LedWidget(contents_); break;
        case Kind::Slider: {
            auto* w = new QSlider(Qt::Horizontal, contents_);
            w->setFocusPolicy(Qt::StrongFocus);
            w->setPageStep(1);
            v.widget = w;
            break;
        }
        case Kind::Label: {
            auto* w = new QLabel(contents_);
            w->setTextFormat(Qt::PlainText);
            v.widget = w;
            break;
        }
        case Kind::Table: v.widget = new TableWidget(contents_); break;
        case Kind::Graph: {
            const int panel = handle_, id = c.id;
            v.widget = new XYGraphWidget(
                [panel, id]() -> const model::GraphData* {
                    const model::Control* ctl = model::FindControl(panel, id);
                    return ctl ? &ctl->graph : nullptr;
                },
                contents_);
            break;
        }
        case Kind::Timer: return;
    }
    v.widget->setObjectName(Q(c.name));
    v.widget->setProperty(kPanelProperty, handle_);
    v.widget->setProperty(kControlProperty, c.id);
    if (!c.label.empty() && (CaptionAbove(c.kind) || c.kind == Kind::Led)) {
        v.caption = new QLabel(contents_);
        v.caption->setTextFormat(Qt::PlainText);
        v.caption->setObjectName(Q(c.name + "Caption"));
        v.caption->setProperty(kPanelProperty, handle_);
        v.caption->setProperty(kControlProperty, c.id);
        v.caption->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    }
    v.display = c.indicator || c.kind == Kind::Meter || c.kind == Kind::Led ||
                c.kind == Kind::Label || (c.kind == Kind::TextBox && !c.callback);
    auto [it, inserted] = views_.emplace(c.id, v);
    (void)inserted;
    connectInput(it->second, c);
    showControl(it->second, c);
}

// ---- user input → core ---------------------------------------------------------------

void PanelWindow::post(int control, int event, int data1, int data2) {
    core::PostControlEvent(handle_, control, event, data1, data2);
    ScheduleProcessing();
}

void PanelWindow::connectInput(View& view, const model::Control& c) {
    const int id = view.id;
    QWidget* w = view.widget;
    switch (c.kind) {
        case Kind::Ring: {
            auto* combo = static_cast<QComboBox*>(w);
            connect(combo, &QComboBox::activated, this, [this, id](int index) {
                const model::Control* ctl = model::FindControl(handle_, id);
                if (!ctl || index < 0 || index >= static_cast<int>(ctl->items.size())) return;
                if (index == ctl->ringIndex) return;  // the same item again: no change
                core::UserSetValue(handle_, id, ctl->items[index].value);
                post(id, EVENT_COMMIT);
            });
            break;
        }
        case Kind::Numeric:
            if (c.indicator) break;
            if (c.isDouble) {
                connect(static_cast<QDoubleSpinBox*>(w), &QDoubleSpinBox::valueChanged, this,
                        [this, id](double v) {
                            core::UserSetValue(handle_, id, v);
                            post(id, EVENT_COMMIT);
                        });
            } else {
                connect(static_cast<QSpinBox*>(w), &QSpinBox::valueChanged, this,
                        [this, id](int v) {
                            core::UserSetValue(handle_, id, v);
                            post(id, EVENT_COMMIT);
                        });
            }
            break;
        case Kind::Switch:
            static_cast<SwitchWidget*>(w)->onUserToggle = [this, id](bool on) {
                core::UserSetValue(handle_, id, on ? 1 : 0);
                post(id, EVENT_COMMIT);
            };
            break;
        case Kind::Toggle:
            connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this,
                    [this, id](bool checked) {
                        core::UserSetValue(handle_, id, checked ? 1 : 0);
                        // The button's text follows its state at once (an upload button
                        // that is on says it stops the upload), not only when the program
                        // next sets its value.
                        if (const model::Control* ctl = model::FindControl(handle_, id))
                            applyControl(*ctl);
                        post(id, EVENT_COMMIT);
                    });
            break;
        case Kind::Button:
            connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this,
                    [this, id] { post(id, EVENT_COMMIT); });
            break;
        case Kind::Slider: {
            // One commit for one move of the user's: a drag commits where the
            // handle is let go (nothing while it moves), a key or a click on the
            // track commits the step it made. The program's own moves of the
            // handle are made with the signals blocked (applyControl).
            auto* slider = static_cast<QSlider*>(w);
            auto commit = [this, id, slider] {
                core::UserSetValue(handle_, id, slider->value());
                post(id, EVENT_COMMIT);
            };
            connect(slider, &QSlider::valueChanged, this, [slider, commit] {
                if (!slider->isSliderDown()) commit();
            });
            connect(slider, &QSlider::sliderReleased, this, commit);
            break;
        }
        case Kind::Table:
            static_cast<TableWidget*>(w)->onUserSelect = [this, id](int row) {
                core::UserSetValue(handle_, id, row);
                post(id, EVENT_COMMIT);
            };
            break;
        default: break;  // right clicks, keys and focus: eventFilter
    }
}

PanelWindow::View* PanelWindow::viewOf(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        const QVariant panel = o->property(kPanelProperty);
        if (!panel.isValid()) continue;
        if (panel.toInt() != handle_) return nullptr;
        const QVariant control = o->property(kControlProperty);
        if (!control.isValid()) return nullptr;  // the panel itself or a frame
        auto it = views_.find(control.toInt());
        return it == views_.end() ? nullptr : &it->second;
    }
    return nullptr;
}

// Enter in an entry: the typed value becomes the control's value (when it
// differs) and the control's commit event is posted, also when unchanged.
void PanelWindow::commitEntry(View& view) {
    const model::Control* ctl = model::FindControl(handle_, view.id);
    if (!ctl) return;
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(view.widget)) {
        {
            // The value is read below; valueChanged would commit it twice.
            const QSignalBlocker block(spin);
            spin->interpretText();
        }
        if (auto* d = qobject_cast<QDoubleSpinBox*>(spin)) {
            if (d->value() != (ctl->isDouble ? ctl->doubleValue : ctl->intValue))
                core::UserSetValue(handle_, view.id, d->value());
        } else if (auto* i = qobject_cast<QSpinBox*>(spin)) {
            if (ctl->isDouble || i->value() != ctl->intValue)
                core::UserSetValue(handle_, view.id, i->value());
        }
    } else if (auto* edit = qobject_cast<QLineEdit*>(view.widget)) {
        const std::string text = edit->text().toStdString();
        if (ctl->text != text) core::UserSetValue(handle_, view.id, text);
    } else {
        return;
    }
    post(view.id, EVENT_COMMIT);
}

// Leaving an entry without Enter keeps the control's value: what was typed
// is dropped and the entry shows the value in effect again, so the screen
// never shows a value the program does not hold.
void PanelWindow::showValueInEffect(View& view) {
    if (const model::Control* ctl = model::FindControl(handle_, view.id)) {
        const QSignalBlocker block(view.widget);
        if (auto* d = qobject_cast<QDoubleSpinBox*>(view.widget))
            d->setValue(ctl->isDouble ? ctl->doubleValue : ctl->intValue);
        else if (auto* i = qobject_cast<QSpinBox*>(view.widget))
            i->setValue(ctl->isDouble ? ClampInt(std::round(ctl->doubleValue)) : ctl->intValue);
        else if (auto* edit = qobject_cast<QLineEdit*>(view.widget)) edit->setText(Q(ctl->text));
    }
}

bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::RightButton) break;
            View* v = viewOf(watched);
            if (!v) break;
            // Also on a dimmed control: its help is useful while it waits.
            post(v->id, EVENT_RIGHT_CLICK);
            return true;
        }
        case QEvent::ContextMenu:
            if (viewOf(watched)) return true;  // the right click is the control's help
            break;
        case QEvent::Wheel: {
            // Scrolling past a ring or a numeric must not change a setting of the
            // instrument: the wheel steps a control only once it has the focus.
            View* v = viewOf(watched);
            if (v &&
                (v->kind == Kind::Ring || v->kind == Kind::Numeric || v->kind == Kind::Slider) &&
                !v->widget->hasFocus() && !v->widget->isAncestorOf(QApplication::focusWidget()))
                return true;
            break;
        }
        case QEvent::KeyPress: {
            if (watched != QApplication::focusWidget()) break;  // once, at the focus widget
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
                // F1 is the help of the control with the focus, as its right click.
                auto* widget = qobject_cast<QWidget*>(watched);
                if (!widget || !isAncestorOf(widget)) break;  // another window's
                if (core::UserAskedForHelp(handle_)) ScheduleProcessing();
                return true;
            }
            View* v = viewOf(watched);
            if (!v || !v->entry || !v->widget->isEnabled()) break;
            auto* ke = static_cast<QKeyEvent*>(event);
            const int key = ke->key();
            if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Shift ||
                key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
                break;
            post(v->id, EVENT_KEYPRESS, key);
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                commitEntry(*v);
                return true;
            }
            break;
        }
        case QEvent::FocusOut: {
            View* v = viewOf(watched);
            if (!v || !v->entry) break;
            // A spin box takes what was typed as its value when it loses the
            // focus, and would report it: only Enter commits, so the widget
            // handles the event here with its signals blocked.
            {
                const QSignalBlocker block(watched);
                static_cast<QObject*>(watched)->event(event);
            }
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Another window or a popup took the focus: the user is still in the
            // entry and finds the typed text there on coming back.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return true;
            showValueInEffect(*v);
            post(v->id, EVENT_LOST_FOCUS);
            return true;
        }
        case QEvent::FocusIn: {
            View* v = viewOf(watched);
            if (v) core::UserSetFocus(handle_, v->id);
            break;
        }
        default: break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void PanelWindow::closeEvent(QCloseEvent* e) {
    // The program decides whether to end (it quits the event loop itself).
    e->ignore();
    core::PostPanelEvent(handle_, EVENT_CLOSE);
    ScheduleProcessing();
}

// The user moved or resized the window: the model keeps its size and place
// (the program keeps them for the next run).
void PanelWindow::moveEvent(QMoveEvent* e) {
    QMainWindow::moveEvent(e);
    core::UserMovedPanel(handle_, pos().y(), pos().x(), width(), height());
}

void PanelWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    core::UserMovedPanel(handle_, pos().y(), pos().x(), width(), height());
}

// ---- model → widgets -------------------------------------------------------------------

void PanelWindow::applyPanel(const model::Panel& panel) {
    setWindowTitle(Q(panel.title));
    const QSize size(panel.width > 0 ? panel.width : designWidth_,
                     panel.height > 0 ? panel.height : designHeight_);
    if (size != appliedSize_) {
        appliedSize_ = size;
        resize(size);
    }
    const QPoint pos(panel.left, panel.top);
    if (pos != appliedPos_) {
        appliedPos_ = pos;
        move(pos);
    }
    if (panel.scaleContents != scaleContents_) {
        scaleContents_ = panel.scaleContents;
        keepContentsReachable();
        if (scaleContents_) onContentsResized();
    }
}

void PanelWindow::onContentsResized() {
    if (!scaleContents_) return;  // controls keep their size and place
    const QSize design = designContentsSize();
    sx_ = static_cast<double>(contents_->width()) / design.width();
    sy_ = static_cast<double>(contents_->height()) / design.height();
    relayout();
}

void PanelWindow::relayout() {
    // Larger with a larger window, never smaller than the system's default:
    // below the design size the texts keep the default font, which the
    // places hold down to readableScale().
    QFont f = QApplication::font();
    f.setPointSizeF(baseFontPt_ * std::max(1.0, std::min(sx_, sy_)));
    contents_->setFont(f);
    for (auto& [frame, r] : frames_) frame->setGeometry(Scaled(r, sx_, sy_));
    for (auto& [id, v] : views_) placeView(v);
}

void PanelWindow::placeView(const View& v) {
    v.widget->setGeometry(Scaled(v.design, sx_, sy_));
    if (!v.caption) return;
    const QRect& d = v.design;
    if (v.kind == Kind::Led)
        v.caption->setGeometry(Scaled(QRect(d.right() + 6, d.top(), 220, d.height()), sx_, sy_));
    else
        v.caption->setGeometry(Scaled(
            QRect(d.left(), d.top() - kCaptionHeight, d.width() + 8, kCaptionHeight), sx_, sy_));
}

void PanelWindow::applyControl(const model::Control& c) {
    auto it = views_.find(c.id);
    if (it == views_.end()) return;
    View& v = it->second;
    const bool sameAvailability =
        v.widget->isEnabled() == !c.dimmed && v.widget->isVisibleTo(contents_) == c.visible;
    if (v.display && sameAvailability) {
        if (!v.pending) {
            v.pending = true;
            pendingDisplays_.push_back(c.id);
        }
        scheduleDisplays();
        return;
    }
    v.pending = false;
    // What reaches the screen at once (a control dimmed or shown) takes the
    // displays waiting for their batch with it: one callback's changes appear
    // together, so a status text never disagrees with the light beside it.
    if (!pendingDisplays_.empty()) flushDisplays();
    showControl(v, c);
}

void PanelWindow::scheduleDisplays() {
    if (displayTimer_.isActive()) return;  // the batch is on its way
    const qint64 wait = kBatchIntervalMs - sinceDisplays_.elapsed();
    displayTimer_.start(static_cast<int>(std::max<qint64>(0, wait)));
}

void PanelWindow::flushDisplays() {
    displayTimer_.stop();
    sinceDisplays_.restart();
    std::vector<int> pending;
    pending.swap(pendingDisplays_);
    for (int id : pending) {
        auto it = views_.find(id);
        if (it == views_.end() || !it->second.pending) continue;
        it->second.pending = false;
        if (it->second.kind == Kind::StripChart) it->second.widget->update();
        else if (const model::Control* c = model::FindControl(handle_, id))
            showControl(it->second, *c);
    }
}

void PanelWindow::showControl(View& v, const model::Control& c) {
    QWidget* w = v.widget;
    const QSignalBlocker block(w);
    if (v.caption) {
        v.caption->setText(Q(c.label));
        v.caption->setVisible(c.visible);
        v.caption->setEnabled(!c.dimmed);
    }
    SetTextColor(w, c.textColor);
    switch (c.kind) {
        case Kind::Ring: {
            auto* combo = static_cast<QComboBox*>(w);
            bool same = v.items.size() == c.items.size();
            for (std::size_t i = 0; same && i < c.items.size(); ++i)
                same = v.items[i].label == c.items[i].label && v.items[i].value == c.items[i].value;
            if (!same) {
                combo->clear();
                for (const model::RingItem& item : c.items)
                    combo->addItem(Q(item.label), item.value);
                v.items = c.items;
            }
            const int index = c.ringIndex >= 0 && c.ringIndex < combo->count() ? c.ringIndex : -1;
            if (combo->currentIndex() != index) combo->setCurrentIndex(index);
            break;
        }
        case Kind::Numeric: {
            // The model's range rule (min == max pins the value, no range takes
            // any value), so the spin box never holds what the model does not.
            double lo = -std::numeric_limits<double>::max(),
                   hi = std::numeric_limits<double>::max();
            model::NumericRange(c, &lo, &hi);
            // Ranges and decimals are set only when they change: setting them
            // re-formats the text and repaints, once per value on a display.
            if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
                const int decimals = std::clamp(c.precision, 0, 12);
                if (d->decimals() != decimals) d->setDecimals(decimals);
                if (d->minimum() != lo || d->maximum() != hi) d->setRange(lo, hi);
                const double value = c.isDouble ? c.doubleValue : c.intValue;
                if (d->value() != value) d->setValue(value);
            } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
                if (s->minimum() != ClampInt(lo) || s->maximum() != ClampInt(hi))
                    s->setRange(ClampInt(lo), ClampInt(hi));
                const int value = c.isDouble ? ClampInt(std::round(c.doubleValue)) : c.intValue;
                if (s->value() != value) s->setValue(value);
            }
            break;
        }
        case Kind::Switch: {
            auto* s = static_cast<SwitchWidget*>(w);
            const bool plain = c.onText.empty() && c.offText.empty();
            s->setTexts(plain ? QStringLiteral("On") : Q(c.onText),
                        plain ? QStringLiteral("Off") : Q(c.offText));
            s->setOn(c.intValue != 0);
            break;
        }
        case Kind::Button: static_cast<QPushButton*>(w)->setText(Q(c.label)); break;
        case Kind::Toggle: {
            auto* b = static_cast<QPushButton*>(w);
            const bool on = c.intValue != 0;
            b->setChecked(on);
            const std::string& text = on ? c.onText : c.offText;
            b->setText(Q(text.empty() ? c.label : text));
            break;
        }
        case Kind::Text: {
            auto* e = static_cast<QLineEdit*>(w);
            const QString text = Q(c.text);
            if (e->text() != text) e->setText(text);
            break;
        }
        case Kind::TextBox: {
            auto* e = static_cast<QPlainTextEdit*>(w);
            const QString text = Q(c.text);
            if (e->toPlainText() != text) e->setPlainText(text);
            break;
        }
        case Kind::Meter:
            static_cast<MeterWidget*>(w)->setValue(c.isDouble ? c.doubleValue : c.intValue,
                                                   c.minValue, c.maxValue, c.precision,
                                                   NumericRampColor(handle_, c.id));
            break;
        case Kind::StripChart: static_cast<StripChartWidget*>(w)->settingsChanged(); break;
        case Kind::Led:
            static_cast<LedWidget*>(w)->setState(c.intValue != 0, c.onColor, c.offColor);
            break;
        case Kind::Table: static_cast<TableWidget*>(w)->apply(c.table, c.intValue); break;
        case Kind::Graph: w->update(); break;
        case Kind::Slider: {
            auto* slider = static_cast<QSlider*>(w);
            double lo = 0, hi = 0;
            model::NumericRange(c, &lo, &hi);
            const QSignalBlocker block(slider);
            if (slider->minimum() != ClampInt(lo) || slider->maximum() != ClampInt(hi))
                slider->setRange(ClampInt(lo), ClampInt(hi));
            // The handle under the user's finger is not moved from under it.
            if (!slider->isSliderDown() && slider->value() != c.intValue)
                slider->setValue(c.intValue);
            break;
        }
        case Kind::Label: {
            auto* l = static_cast<QLabel*>(w);
            const QString text = Q(c.text.empty() ? c.label : c.text);
            if (l->text() != text) l->setText(text);
            break;
        }
        case Kind::Timer: break;
    }
    // Dimmed: greyed and deaf to input (right clicks still reach eventFilter).
    setAvailable(v, !c.dimmed, c.visible);
}

bool PanelWindow::holdsFocus(const View& view) const {
    const QWidget* focus = focusWidget();
    return focus && (focus == view.widget || view.widget->isAncestorOf(focus));
}

// Qt hands the focus of a widget that is disabled or hidden to the next one in
// the tab order: dimming the sample-rate ring while its setting is written
// would put the focus into the burst length, and the user's next key would
// change that setting instead. The focus waits on the panel's contents
// instead, which take no keys, and goes back to the control when it is usable
// again, unless the user has put it elsewhere meanwhile.
void PanelWindow::setAvailable(View& v, bool enabled, bool visible) {
    QWidget* w = v.widget;
    const bool wasAvailable = w->isEnabled() && w->isVisibleTo(contents_);
    if (wasAvailable && !(enabled && visible) && holdsFocus(v)) {
        focusParkedFor_ = v.id;
        contents_->setFocus(Qt::OtherFocusReason);
    }
    if (w->isEnabled() != enabled) w->setEnabled(enabled);
    if (w->isVisibleTo(contents_) != visible) w->setVisible(visible);
    if (enabled && visible && focusParkedFor_ == v.id) {
        focusParkedFor_ = 0;
        const QWidget* focus = focusWidget();
        if (!focus || focus == contents_) w->setFocus(Qt::OtherFocusReason);
    }
}

void PanelWindow::removeControl(int control) {
    auto it = views_.find(control);
    if (it == views_.end()) return;
    if (focusParkedFor_ == control) focusParkedFor_ = 0;
    delete it->second.caption;
    delete it->second.widget;
    views_.erase(it);
}

void PanelWindow::applyMenuItem(const model::MenuItem& item) {
    auto it = actions_.find(item.id);
    if (it == actions_.end()) return;
    const QSignalBlocker block(it->second);
    it->second->setCheckable(item.checkable);
    it->second->setChecked(item.checked);
    it->second->setEnabled(!item.dimmed);
    it->second->setText(Q(item.label));
}

// New points repaint the chart with the next batch of displays, so that one
// paint pass (and one picture sent to the X server) shows both charts and the
// displays, at most 20 times a second.
void PanelWindow::chartPlotted(int control) {
    auto it = views_.find(control);
    if (it == views_.end() || it->second.kind != Kind::StripChart) return;
    View& v = it->second;
    if (!v.pending) {
        v.pending = true;
        pendingDisplays_.push_back(control);
    }
    scheduleDisplays();
}

void PanelWindow::focusControl(int control) {
    if (QWidget* w = controlWidget(control)) w->setFocus(Qt::OtherFocusReason);
}

}  // namespace qtface
