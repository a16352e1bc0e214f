// The two faces agree: the same user actions on the program's own callbacks,
// driven once through the headless face and once through the Qt face's
// widgets, reach the wire and the settings alike.
//
// - Leaving a wave-period or a burst-length entry without Enter changes no
//   setting, and the entry shows the value in effect again.
// - A burst interval of 1 leaves the burst length no room: its minimum and
//   maximum are both 0, which pins it there, so Enter after typing 5 sends
//   "WL,0" on both faces.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <map>
#include <string>

#include "app/panel_bindings.h"
#include "app/startup.h"
#include "charts/chart_state.h"
#include "link/link_state_owner.h"
#include "platform/core_internal.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "tests/pty_line.h"
#include "tests/qt/e2e_support.h"
#include "tests/qt/pump.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// What a face's user does: keys typed into an entry, Enter, leaving it.
struct Hands {
    virtual ~Hands() = default;
    virtual void type(int control, const std::string& digits) = 0;
    virtual void enter(int control) = 0;
    virtual void leave(int control) = 0;
    // For the Qt face: the text the entry shows is the control's value.
    virtual void expectShowsValueInEffect(int /*control*/) {}
};

// What reached the wire and the settings.
struct Outcome {
    std::string wire;
    double wavePeriod1 = 0, wavePeriodEntry = 0;
    int burstLength = -1;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    std::string wire;
    for (char c : o.wire)
        wire += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out << "wire \"" << wire << "\", wavePeriod[0] " << o.wavePeriod1 << ", entry "
               << o.wavePeriodEntry << ", burst length " << o.burstLength;
}

// The actions, on the main panel of a program whose port is open. Ends with
// a command, so every byte written before it has reached the wire with it.
void Script(Hands& hands) {
    const int panel = mainPanel;
    SetCtrlAttribute(panel, PANEL_SECONDTIMER, ATTR_ENABLED, 0);  // no link traffic
    SetCtrlVal(panel, PANEL_BURSTINTERVAL, 1);                    // as the instrument reported it
    SetCtrlAttribute(panel, PANEL_BURSTLENGTH, ATTR_DIMMED, 0);
    SetCtrlAttribute(panel, PANEL_TRACE1WAVEPERIOD, ATTR_DIMMED, 0);

    hands.type(PANEL_TRACE1WAVEPERIOD, "7");
    hands.leave(PANEL_TRACE1WAVEPERIOD);
    hands.expectShowsValueInEffect(PANEL_TRACE1WAVEPERIOD);
    hands.type(PANEL_BURSTLENGTH, "5");
    hands.leave(PANEL_BURSTLENGTH);
    hands.expectShowsValueInEffect(PANEL_BURSTLENGTH);
    hands.type(PANEL_BURSTLENGTH, "5");
    hands.enter(PANEL_BURSTLENGTH);
    hands.expectShowsValueInEffect(PANEL_BURSTLENGTH);
}

void ReadSettings(Outcome* o) {
    o->wavePeriod1 = wavePeriod[0];
    GetCtrlVal(mainPanel, PANEL_TRACE1WAVEPERIOD, &o->wavePeriodEntry);
    GetCtrlVal(mainPanel, PANEL_BURSTLENGTH, &o->burstLength);
}

// ---- the headless face -----------------------------------------------------

struct HeadlessHands : Hands {
    std::map<int, std::string> typed;
    void type(int control, const std::string& digits) override {
        for (char c : digits) headless::KeyPress(mainPanel, control, c);
        typed[control] += digits;
    }
    void enter(int control) override {
        headless::KeyPress(mainPanel, control, '\r');
        headless::CommitValue(mainPanel, control, typed[control].c_str());
        typed.erase(control);
    }
    void leave(int control) override {
        headless::LostFocus(mainPanel, control);
        typed.erase(control);
    }
};

Outcome OnTheHeadlessFace() {
    constexpr int kPort = 3;
    headless::Use();
    ResetProgramState();
    RegisterKelvaraResourceNames();
    SetMainPanel(LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL));
    EXPECT_GT(mainPanel, 0) << LastLoadError();
    headless::AddPort("ttyS2 (COM3)", kPort, "/dev/ttyS2");
    EXPECT_EQ(OpenComConfig(kPort, "", 115200, 0, 8, 1, 4096, 4096), 0);
    LinkStateToChange().comPort = kPort;
    HeadlessHands hands;
    Script(hands);
    Outcome o;
    o.wire = headless::TakeWritten(kPort);
    ReadSettings(&o);
    CloseCom(kPort);
    LinkStateToChange().comPort = 0;
    DiscardPanel(mainPanel);
    SetMainPanel(0);
    return o;
}

// ---- the Qt face ------------------------------------------------------------------

QWidget* WidgetOf(int control) {
    for (QWidget* w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String(ControlName(control))) return w;
    ADD_FAILURE() << "no widget " << ControlName(control);
    return nullptr;
}

void Key(int key, const QString& text = QString()) {
    QWidget* w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Waits until the callbacks of what the user did have run.
void Settle() {
    EXPECT_TRUE(Pump(5000, [] { return !core::SomethingDue(); }));
}

struct QtHands : Hands {
    void type(int control, const std::string& digits) override {
        QWidget* w = WidgetOf(control);
        ASSERT_TRUE(w && w->isEnabled());
        w->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(Pump(2000, [w] { return w->hasFocus(); }));
        w->findChild<QLineEdit*>()->selectAll();
        for (char c : digits) Key(Qt::Key_0 + (c - '0'), QString(QChar(c)));
        Settle();
    }
    void enter(int) override {
        Key(Qt::Key_Return);
        Settle();
    }
    void leave(int) override {
        WidgetOf(PANEL_COMPORT)->setFocus(Qt::MouseFocusReason);  // a click elsewhere
        Settle();
    }
    void expectShowsValueInEffect(int control) override {
        auto* spin = qobject_cast<QAbstractSpinBox*>(WidgetOf(control));
        ASSERT_NE(spin, nullptr);
        std::string value;
        GetCtrlVal(mainPanel, control, &value);
        EXPECT_EQ(spin->text().toDouble(), std::stod(value)) << ControlName(control);
    }
};

Outcome OnTheQtFace() {
    UseQtFace();
    ResetProgramState();
    const int panel = e2e::ShowMainPanel();
    EXPECT_GT(panel, 0) << LastLoadError();
    int master = -1, slave = -1;
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    EXPECT_EQ(openpty(&master, &slave, name, &raw, nullptr), 0);
    const int port = AddSerialDevice(name);
    EXPECT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, 4096), 0);
    LinkStateToChange().comPort = port;
    QtHands hands;
    Script(hands);
    Outcome o;
    o.wire = ReadUntil(master, "\r\n");
    ReadSettings(&o);
    e2e::CloseMainPanel(panel);
    close(master);
    close(slave);
    return o;
}

TEST(FacesAgree, LeavingEntriesAndAPinnedBurstLengthReachTheWireAlike) {
    const Outcome headless = OnTheHeadlessFace();
    const Outcome qt = OnTheQtFace();
    Outcome expected;
    expected.wire = "WL,0\r\n";
    expected.wavePeriod1 = 5.0;
    expected.wavePeriodEntry = 5.0;
    expected.burstLength = 0;
    EXPECT_EQ(headless, expected);
    EXPECT_EQ(qt, expected);
}

}  // namespace
