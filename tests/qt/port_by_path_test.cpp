// Port › Open Device by Path on both faces: a folder typed is refused with its
// reason, a pseudo-terminal typed opens (through QSerialPort on the Qt face)
// and is listed first, the item is dimmed while the port is open as the port
// selector is, and usable again once the port is given up. The same steps
// give the same outcome on the headless face.
#include <gtest/gtest.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <ostream>
#include <string>
#include <vector>

#include "app/panel_bindings.h"
#include "app/panel_callbacks.h"
#include "app/startup.h"
#include "link/link_state.h"
#include "platform/headless/headless.h"
#include "platform/platform.h"
#include "platform/qt/qt_face.h"
#include "tests/qt/e2e_support.h"
#include "tests/qt/pump.h"
#include "tests/temp_dir.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace {

// What one face ends with after the same steps. The defaulted == compares every field, so a face
// differing in any one fails. itemDimmedAfter starts true, so a run that returns early never
// matches the expected false.
struct Outcome {
    std::vector<std::string> messages;  // shown after the prompts
    bool opened = false;
    bool listedFirst = false;  // "pts/N (COMn)" right after "Select COM? port"
    bool itemDimmedWhileOpen = false;
    bool itemDimmedAfter = true;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed EXPECT_EQ print an Outcome readably.
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    out << "messages [";
    for (const std::string& m : o.messages) out << "\"" << m << "\" ";
    return out << "], opened " << o.opened << ", listed first " << o.listedFirst
               << ", dimmed while open " << o.itemDimmedWhileOpen << ", dimmed after "
               << o.itemDimmedAfter;
}

// Index 0 of the port list is the prompt, so index 1 is the first device. substr(5) drops "/dev/":
// "/dev/pts/3" with comPort 4 must read "pts/3 (COM4)".
bool ListedFirst(int panel, const std::string& pts) {
    std::string label;
    GetLabelFromIndex(panel, PANEL_COMPORT, 1, &label);
    return label == pts.substr(5) + " (COM" + std::to_string(comPort) + ")";
}

// Reads the Port › Open Device by Path item's dimmed attribute from the panel's menu bar; any
// nonzero value counts as dimmed.
bool ItemDimmed(int panel) {
    int dimmed = 0;
    GetMenuBarAttribute(GetPanelMenuBar(panel), MENUBAR_PORT_OPENPATH, ATTR_MENU_DIMMED, &dimmed);
    return dimmed != 0;
}

// One raw-mode pseudo-terminal for both faces. Both ends stay open until the test ends, so its
// path stays openable throughout.
struct Pty {
    Pty() {
        termios raw{};
        cfmakeraw(&raw);
        char path[256] = {};
        EXPECT_EQ(openpty(&master, &slave, path, &raw, nullptr), 0);
        name = path;
    }
    ~Pty() {
        close(master);
        close(slave);
    }
    int master = -1, slave = -1;
    std::string name;
};

// The answers are queued before each menu choice, in order: the folder first (refused), then the
// pseudo-terminal. Only message popups are kept. The commit on the change-port control gives the
// port up before the item is read again.
Outcome OnTheHeadlessFace(const std::string& folder, const Pty& pty) {
    headless::Use();
    ResetProgramState();
    RegisterKelvaraResourceNames();
    const int panel = LoadPanel(0, KELVARA_UIR_PATH, KELVARA_MAIN_PANEL);
    EXPECT_GT(panel, 0) << LastLoadError();
    SetMainPanel(panel);
    headless::AddUnlistedDevice(pty.name);
    Outcome o;
    headless::AnswerPrompt(folder);
    headless::SelectMenu(panel, MENUBAR_PORT_OPENPATH);
    headless::AnswerPrompt(pty.name);
    headless::SelectMenu(panel, MENUBAR_PORT_OPENPATH);
    for (const headless::Popup& p : headless::Popups())
        if (p.kind == headless::Popup::Message) o.messages.push_back(p.text);
    o.opened = comPort != 0;
    o.listedFirst = ListedFirst(panel, pty.name);
    o.itemDimmedWhileOpen = ItemDimmed(panel);
    headless::Commit(panel, PANEL_CHANGECOMPORT);
    o.itemDimmedAfter = ItemDimmed(panel);
    // Besides the outcome, the headless run must raise no popup it was not prepared for.
    EXPECT_TRUE(headless::UnexpectedPopups().empty());
    DiscardPanel(panel);
    SetMainPanel(0);
    return o;
}

// Types the next text into the prompt and presses OK; notes and closes
// message boxes.
class QtHands {
public:
    // While a prompt or message box is the active modal widget, this 10 ms timer keeps firing and
    // answers it. Set typed before each trigger, since every prompt reads it anew.
    QtHands() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(10);
    }
    std::string typed;
    int prompts = 0;
    std::vector<std::string> messages;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* prompt = qobject_cast<QInputDialog*>(modal)) {
            ++prompts;
            prompt->setTextValue(QString::fromStdString(typed));
            prompt->accept();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            box->accept();
        }
    }
    QTimer timer_;
};

// The same two choices as on the headless face, but through the window's real QAction and real
// dialogs. Each wait is for its own result, the refusal, then an open port, before the next step
// runs.
Outcome OnTheQtFace(const std::string& folder, const Pty& pty) {
    UseQtFace();
    ResetProgramState();
    const int panel = e2e::ShowMainPanel();
    EXPECT_GT(panel, 0) << LastLoadError();
    QMainWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* mw = qobject_cast<QMainWindow*>(w); mw && mw->objectName() == KELVARA_MAIN_PANEL)
            window = mw;
    QAction* item = window ? window->findChild<QAction*>("PortOpenPath") : nullptr;
    EXPECT_NE(item, nullptr);
    Outcome o;
    if (item == nullptr) return o;
    QtHands hands;
    hands.typed = folder;
    item->trigger();
    EXPECT_TRUE(Pump(20000, [&] { return hands.messages.size() == 1; })) << "no refusal shown";
    hands.typed = pty.name;
    item->trigger();
    EXPECT_TRUE(Pump(20000, [&] { return comPort != 0; })) << "the pseudo-terminal did not open";
    o.messages = hands.messages;
    o.opened = comPort != 0;
    o.listedFirst = ListedFirst(panel, pty.name);
    // Dimmed counts only when the panel attribute and the QAction agree. Undimmed afterwards
    // likewise needs both, hence the || below.
    o.itemDimmedWhileOpen = ItemDimmed(panel) && !item->isEnabled();
    // Calls the change-port callback directly as a commit to give the port up, then pumps briefly
    // so the action's enabled state catches up.
    ChangeComport(panel, PANEL_CHANGECOMPORT, EVENT_COMMIT, nullptr, 0, 0);
    Pump(50);
    o.itemDimmedAfter = ItemDimmed(panel) || !item->isEnabled();
    EXPECT_EQ(hands.prompts, 2);
    e2e::CloseMainPanel(panel);
    return o;
}

// The headless face runs first, then the Qt face on the same folder and pseudo-terminal. Each face
// resets program state first, so the two outcomes are compared with a single expected value.
TEST(FacesAgree, OpeningADeviceByItsPath) {
    TempDir dir("kelvara-ports");
    const std::string folder = dir.path().string();
    Pty pty;
    const Outcome headless = OnTheHeadlessFace(folder, pty);
    const Outcome qt = OnTheQtFace(folder, pty);
    Outcome expected;
    expected.messages = {folder + " is a folder, not a serial device."};
    expected.opened = true;
    expected.listedFirst = true;
    expected.itemDimmedWhileOpen = true;
    expected.itemDimmedAfter = false;
    EXPECT_EQ(headless, expected);
    EXPECT_EQ(qt, expected);
}

}  // namespace
