// The Qt face: QApplication, the real clock, widgets for the panel model,
// QSerialPort devices, Qt's dialogs and printing.
#include "platform/qt/qt_face.h"

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QSerialPortInfo>
#include <QStyleFactory>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <thread>

#include "platform/face.h"
#include "platform/model/face_interface.h"
#include "platform/qt/qt_face_internal.h"
#include "platform/qt/qt_panel_window.h"
#include "platform/qt/qt_print.h"
#include "platform/qt/qt_serial.h"
#include "platform/qt/qt_settings.h"
#include "platform/qt/system_ports.h"

namespace qtface {

namespace {

// The zero of Now(): seconds are counted from this file's static initialisation on the steady
// clock, so changes to the wall clock never move them.
const auto kClockStart = std::chrono::steady_clock::now();

// The length is passed, so the bytes are read as UTF-8 without a search for a terminating zero,
// and a zero byte inside the string is kept.
QString Q(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Set when the panel should close itself right after it is first shown
// (start-up measurements): KELVARA_EXIT_AFTER_SHOW=1.
bool ExitAfterShow() {
    // Any non-empty value other than "0" turns it on: "1" or "yes" does; unset, "" and "0" do not.
    const char* v = std::getenv("KELVARA_EXIT_AFTER_SHOW");
    return v && *v && std::strcmp(v, "0") != 0;
}

// The one face of this program on Qt, reached through TheFace; it owns a PanelWindow for each
// loaded panel, keyed by the panel's handle, and one single-shot timer that wakes the core's due
// processing.
class QtFace : public Face {
public:
    // ---- start-up ----
    bool init(int argc, char** argv) override {
        // When an application object already exists, its style and font are left alone, but the
        // locale and timer steps below still run.
        if (!QCoreApplication::instance()) {
            if (!DisplayAvailable()) {
                std::fprintf(stderr,
                             "kelvara: no display to show the panel on (set DISPLAY, or "
                             "QT_QPA_PLATFORM=offscreen)\n");
                return false;
            }
            // Kept in members because QApplication holds on to argc and argv, which must stay
            // valid for as long as it lives.
            argc_ = argc;
            argv_ = argv;
            new QApplication(argc_, argv_);  // lives until the process ends
            // Fusion is built into Qt on every platform, so the panels look the same wherever they
            // run.
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
            QFont f = QApplication::font();
            f.setPointSizeF(9.0);
            QApplication::setFont(f);
        }
        // QApplication sets the C library's locale from the environment (LANG,
        // LC_ALL). Under a locale that writes numbers with a comma, strtod and
        // printf would then read "13.52" from the instrument as 13 and write
        // numbers into commands and files with a comma. The program's numbers
        // are the instrument's and the files', never the user's language, so
        // they stay in the "C" form, as Qt advises for programs that use the C
        // library's number functions. (Qt's own widgets follow QLocale, which
        // this does not change.)
        std::setlocale(LC_NUMERIC, "C");
        // A second call returns here, so there is only ever one timer and one connection to it.
        if (wakeTimer_) return true;  // started before
        wakeTimer_ = std::make_unique<QTimer>();
        wakeTimer_->setSingleShot(true);
        wakeTimer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(wakeTimer_.get(), &QTimer::timeout, [this] {
            // Once the timer has fired no wake is pending; the mark goes back to infinity before
            // the due work runs, so a wakeAt made during that work starts a fresh timer.
            wakeTime_ = std::numeric_limits<double>::infinity();
            core::ProcessDue();
        });
        return true;
    }

    void screenSize(int* height, int* width) override {
        const QScreen* screen = QGuiApplication::primaryScreen();
        // Without a primary screen, 1024 x 768 is reported. A null output pointer is skipped.
        const QSize size = screen ? screen->size() : QSize(1024, 768);
        if (height) *height = size.height();
        if (width) *width = size.width();
    }

    // ---- time ----
    double now() override { return Now(); }

    void localTime(int* year, int* month, int* day, int* hour, int* minute,
                   double* second) override {
        const QDateTime t = QDateTime::currentDateTime();
        const QDate d = t.date();
        const QTime tm = t.time();
        if (year) *year = d.year();
        if (month) *month = d.month();
        if (day) *day = d.day();
        if (hour) *hour = tm.hour();
        if (minute) *minute = tm.minute();
        // Milliseconds become the fraction: 12 s and 345 ms give 12.345.
        if (second) *second = tm.second() + tm.msec() / 1000.0;
    }

    // Blocks without running callbacks, but keeps reading the open serial
    // devices: a USB serial adapter drops bytes nobody reads for long.
    void sleep(double seconds) override {
        // A negative duration counts as zero, and the loop then returns at once.
        const double deadline = Now() + std::max(0.0, seconds);
        for (;;) {
            const double remaining = deadline - Now();
            if (remaining <= 0) return;
            // The usable devices are listed again each round, because a device may close or fail
            // while we wait.
            std::vector<QtSerialDevice*> devices;
            for (QtSerialDevice* d : OpenSerialDevices())
                if (d->usable()) devices.push_back(d);
            // With no usable device there is nothing to read, so the rest is slept in one go.
            if (devices.empty()) {
                std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
                return;
            }
            // With 35.1 ms left, ms is 36; one device gets the whole 36 ms, while several get at
            // most 10 ms each in turn, so none waits long behind another. The loop then checks the
            // deadline again.
            const int ms = static_cast<int>(std::ceil(remaining * 1000.0));
            const int slice = devices.size() == 1 ? ms : std::min(ms, 10);
            for (QtSerialDevice* d : devices)
                if (!d->waitForBytes(slice)) break;  // unusable now: next round re-lists
        }
    }

    // ---- event loop ----
    int runEventLoop() override { return QApplication::exec(); }
    // The code comes back as runEventLoop's return value, since QApplication::exec returns what
    // exit was given.
    void quit(int code) override { QCoreApplication::exit(code); }

    // This does nothing before init has made the timer, and it keeps only the earliest pending
    // wake: with a wake set for 5.0, wakeAt(7.0) is ignored and wakeAt(3.0) restarts the timer for
    // 3.0.
    void wakeAt(double time) override {
        if (!wakeTimer_) return;
        if (wakeTimer_->isActive() && time >= wakeTime_) return;  // an earlier wake is set
        wakeTime_ = time;
        // Rounding up means the timer never fires early: 2.0004 s away gives 2001 ms. A time in
        // the past gives 0 ms.
        const double ms = std::max(0.0, std::ceil((time - Now()) * 1000.0));
        // The 1e9 ms cap keeps the cast within int; an infinite time becomes that cap.
        wakeTimer_->start(static_cast<int>(std::min(ms, 1e9)));
    }

    // A zero-delay timer, so the due work runs on the event loop's next pass rather than inside
    // the caller.
    void scheduleNow() { wakeAt(Now()); }

    // ---- model changes ----
    void panelLoaded(const model::Panel& panel) override {
        // Loading under a handle that is already in the map destroys the window that was there.
        windows_[panel.handle] = std::make_unique<PanelWindow>(panel);
    }
    void panelDisplayed(const model::Panel& panel) override {
        PanelWindow* w = window(panel.handle);
        if (!w) return;
        w->applyPanel(panel);
        w->show();
        w->raise();
        w->activateWindow();
        // This runs once the event loop has had one pass. The handle is captured rather than the
        // window, and the window is looked up again because it may have been discarded in between.
        // The repaint draws at once, the marker line is printed, and the close event is posted and
        // processed.
        if (ExitAfterShow()) {
            const int handle = panel.handle;
            QTimer::singleShot(0, [this, handle] {
                if (PanelWindow* shown = window(handle)) shown->repaint();
                std::printf("kelvara: panel shown\n");
                std::fflush(stdout);
                core::PostPanelEvent(handle, EVENT_CLOSE);
                scheduleNow();
            });
        }
    }
    // Erasing the entry destroys its window; later calls for that handle find none and do nothing.
    void panelDiscarded(int panel) override { windows_.erase(panel); }
    void panelChanged(const model::Panel& panel) override {
        if (PanelWindow* w = window(panel.handle)) w->applyPanel(panel);
    }
    void controlChanged(const model::Panel& panel, const model::Control& control) override {
        if (PanelWindow* w = window(panel.handle)) w->applyControl(control);
    }
    void controlDiscarded(int panel, int control) override {
        if (PanelWindow* w = window(panel)) w->removeControl(control);
    }
    void menuChanged(const model::Panel& panel, const model::MenuItem& item) override {
        if (PanelWindow* w = window(panel.handle)) w->applyMenuItem(item);
    }
    void chartPlotted(const model::Panel& panel, const model::Control& control) override {
        if (PanelWindow* w = window(panel.handle)) w->chartPlotted(control.id);
    }
    // Clearing takes the same path as plotting: the window is told, by control id, that the
    // chart's data changed.
    void chartCleared(const model::Panel& panel, const model::Control& control) override {
        if (PanelWindow* w = window(panel.handle)) w->chartPlotted(control.id);
    }
    void focusChanged(const model::Panel& panel, int control) override {
        if (PanelWindow* w = window(panel.handle)) w->focusControl(control);
    }

    // ---- popups ----
    // Before a popup opens, the panel shows what the model holds: a popup may
    // stay open for minutes, and the displays waiting for their batch (the
    // link's status among them) must not stay behind it meanwhile.
    int messagePopup(const std::string& title, const std::string& text) override {
        flushAllDisplays();
        // With no parent (no visible window), the box opens as a window of its own. The result is
        // always 0.
        QMessageBox box(QMessageBox::NoIcon, Q(title), Q(text), QMessageBox::Ok, dialogParent());
        box.setTextFormat(Qt::PlainText);  // texts are shown exactly as written
        box.exec();
        return 0;
    }

    int confirmPopup(const std::string& title, const std::string& text) override {
        flushAllDisplays();
        QMessageBox box(QMessageBox::Question, Q(title), Q(text),
                        QMessageBox::Yes | QMessageBox::No, dialogParent());
        box.setTextFormat(Qt::PlainText);
        // Enter and Escape choose No; only Yes returns 1.
        box.setDefaultButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? 1 : 0;
    }

    bool promptPopup(const std::string& title, const std::string& text,
                     std::string* response) override {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(Q(title));
        dialog.setLabelText(Q(text));
        dialog.setInputMode(QInputDialog::TextInput);
        // At least 520 px wide, so longer answers fit.
        dialog.resize(std::max(dialog.sizeHint().width(), 520), dialog.sizeHint().height());
        // On cancel, *response is left as it was.
        if (dialog.exec() != QDialog::Accepted) return false;
        *response = dialog.textValue().toStdString();
        return true;
    }

    int fileSelectPopup(const std::string& defaultDirectory, const std::string& fileSpec,
                        const std::string& typeList, const std::string& title, int buttonLabel,
                        bool allowCancel, std::string* path) override {
        flushAllDisplays();
        QFileDialog dialog(dialogParent(), Q(title), Q(defaultDirectory));
        // The program asks about replacing an existing file itself.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        if (buttonLabel == VAL_SAVE_BUTTON) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
        } else if (buttonLabel == VAL_LOAD_BUTTON) {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        } else {  // OK / Select: an existing file or a new name
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::AnyFile);
        }
        dialog.setNameFilters(NameFilters(fileSpec, typeList));
        FitFileDialog(dialog);
        // A fileSpec with no wildcard is a file name put in the name field, e.g. "RUN.CSV"; one
        // with a wildcard becomes a filter in NameFilters instead.
        const QString pattern = Q(fileSpec);
        if (!pattern.isEmpty() && !pattern.contains(QLatin1Char('*')) &&
            !pattern.contains(QLatin1Char('?')))
            dialog.selectFile(pattern);
        // When cancelling is not allowed, the dialog opens again until a file is chosen.
        for (;;) {
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                const QString chosen = dialog.selectedFiles().first();
                if (path) *path = chosen.toStdString();
                // A name that is not an existing regular file counts as a new file.
                return QFileInfo(chosen).isFile() ? VAL_EXISTING_FILE_SELECTED
                                                  : VAL_NEW_FILE_SELECTED;
            }
            if (allowCancel) break;
        }
        if (path) path->clear();
        return VAL_NO_FILE_SELECTED;
    }

    // ---- printing ----
    int print(const model::Panel& panel, int control, const std::string& fileName,
              int scaleToPrintArea, int /*area*/, int interactive, int areaHeight, int areaWidth,
              const std::string& header) override {
        PanelWindow* w = window(panel.handle);
        QWidget* widget = w ? w->controlWidget(control) : nullptr;
        // -1 when the panel has no window or the control has no widget.
        if (!widget) return -1;
        w->flushDisplays();  // the paper shows what the model holds now
        return QtPrintWidget(widget, fileName, header, scaleToPrintArea != 0, interactive != 0,
                             areaHeight, areaWidth);
    }

    void waitCursor(bool on) override {
        // setOverrideCursor stacks, so the flag pairs each set with one restore; calling it twice
        // with true still needs only one false.
        if (on == waitCursorOn_) return;
        waitCursorOn_ = on;
        if (on) QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else QApplication::restoreOverrideCursor();
    }

    // ---- serial ----
    bool listPorts(std::vector<SerialPortEntry>* systemPorts) override {
        // A null list returns false.
        if (!systemPorts) return false;
        ListSystemPorts(systemPorts);
        return true;
    }

    std::unique_ptr<SerialDevice> openSerial(int portNumber, const std::string& device,
                                             long baudRate, int parity, int dataBits, int stopBits,
                                             SerialOpenFailure* failure) override {
        *failure = SerialOpenFailure::BusyOrGone;
        // The failure is preset to BusyOrGone, including for an empty device name; only a denied
        // permission changes it. The error text from open is not passed on.
        if (device.empty()) return nullptr;
        auto d = std::make_unique<QtSerialDevice>(portNumber);
        std::string error;
        bool permissionDenied = false;
        if (!d->open(device, baudRate, parity, dataBits, stopBits, &error, &permissionDenied)) {
            if (permissionDenied) *failure = SerialOpenFailure::NoPermission;
            return nullptr;
        }
        return d;
    }

    bool loadSetting(const std::string& key, std::string* value) override {
        return LoadSetting(key, value);
    }
    std::string settingsLocation() override { return SettingsFilePath(); }
    bool saveSetting(const std::string& key, const std::string& value) override {
        return SaveSetting(key, value);
    }

    void waitForSerial(int portNumber, double deadline) override {
        const double remaining = deadline - Now();
        if (remaining <= 0) return;
        QtSerialDevice* d = SerialDeviceOfPort(portNumber);
        const int ms = static_cast<int>(std::ceil(remaining * 1000.0));
        // Returns as soon as the port's device reports bytes; otherwise the time left, measured
        // again after the wait, is slept.
        if (d && d->usable() && d->waitForBytes(ms)) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.0, deadline - Now())));
    }

private:
    static bool DisplayAvailable() {
        const char* qpa = std::getenv("QT_QPA_PLATFORM");
        // Only the X platform needs a display (QT_QPA_PLATFORM unset, empty or starting with
        // "xcb"); "offscreen" or "wayland" passes at once. A Wayland display counts only when the
        // variable is unset, so QT_QPA_PLATFORM="" with just WAYLAND_DISPLAY set returns false.
        const bool wantsX = !qpa || !*qpa || std::strncmp(qpa, "xcb", 3) == 0;
        if (!wantsX) return true;
        const char* display = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        return (display && *display) || (!qpa && wayland && *wayland);
    }

    // Qt's own file dialog opens small, with the names cut short: the
    // instrument's files differ only in their digits and dates, so the dialog
    // opens at a usable size with the name column wide and the size, type and
    // date columns readable beside it.
    static void FitFileDialog(QFileDialog& dialog) {
        dialog.setViewMode(QFileDialog::Detail);
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize room = screen ? screen->availableSize() : QSize(1024, 768);
        // 90% of the width capped at 960 and 80% of the height capped at 600: 1920 x 1040
        // available gives 960 x 600, and 1024 x 700 gives 921 x 560.
        const int width = std::min(960, room.width() * 9 / 10);
        const int height = std::min(600, room.height() * 8 / 10);
        dialog.resize(width, height);
        // When no child named "treeView" is found, the columns are left as they are.
        if (auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = tree->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int column = 1; column < header->count(); ++column) {
                header->setSectionResizeMode(column, QHeaderView::Interactive);
                // Column 3 gets 150 px and the others 90 px; the name column takes whatever
                // remains.
                header->resizeSection(column, column == 3 ? 150 : 90);
            }
        }
    }

    // For fileSpec "*.CSV" and typeList "*.CSV;*.TXT;*.*", this gives "*.CSV (*.CSV *.csv)",
    // "*.TXT (*.TXT *.txt)" and "All files (*)". Repeats are removed at the end, and an empty
    // result becomes "All files (*)".
    static QStringList NameFilters(const std::string& fileSpec, const std::string& typeList) {
        QStringList filters;
        auto add = [&filters](const QString& pattern) {
            if (pattern.isEmpty()) return;
            if (pattern == QLatin1String("*.*") || pattern == QLatin1String("*")) {
                filters << QStringLiteral("All files (*)");
                return;
            }
            // Patterns of the instrument's files are upper case; match either.
            QString both = pattern;
            if (pattern.toLower() != pattern) both += QLatin1Char(' ') + pattern.toLower();
            filters << QStringLiteral("%1 (%2)").arg(pattern, both);
        };
        const QString pattern = Q(fileSpec);
        if (pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'))) add(pattern);
        for (const QString& t : Q(typeList).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!filters.contains(t.trimmed())) add(t.trimmed());
        if (filters.isEmpty()) filters << QStringLiteral("All files (*)");
        filters.removeDuplicates();
        return filters;
    }

    void flushAllDisplays() {
        for (auto& [handle, w] : windows_) w->flushDisplays();
    }

    PanelWindow* window(int panel) {
        auto it = windows_.find(panel);
        return it == windows_.end() ? nullptr : it->second.get();
    }

    QWidget* dialogParent() {
        // The active window comes first; otherwise the first visible panel window in handle order
        // is used; otherwise there is no parent.
        if (QWidget* active = QApplication::activeWindow()) return active;
        for (auto& [handle, w] : windows_)
            if (w->isVisible()) return w.get();
        return nullptr;
    }

    int argc_ = 0;
    char** argv_ = nullptr;
    // Made only by init; wakeAt and scheduleNow do nothing while it is null.
    std::unique_ptr<QTimer> wakeTimer_;
    // The time the running timer is set for; it is infinity when no wake is pending.
    double wakeTime_ = std::numeric_limits<double>::infinity();
    std::map<int, std::unique_ptr<PanelWindow>> windows_;
    bool waitCursorOn_ = false;
};

QtFace& TheFace() {
    // Made on first use; SelectFace and ScheduleProcessing reach this same object.
    static QtFace face;
    return face;
}

}  // namespace

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kClockStart).count();
}

// Before init this does nothing, since wakeAt has no timer yet.
void ScheduleProcessing() { TheFace().scheduleNow(); }

}  // namespace qtface

void UseQtFace() { SelectFace(&qtface::TheFace()); }
