// End to end over a pseudo-terminal with kelvara-sim and the Qt face: a
// recorded stretch of a 32 Hz, 4-device stream equals what the simulator sent;
// uploads (clean, with damaged blocks, with a stall) equal the card's files
// byte for byte and play back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/state.h"
#include "files/playback_state.h"
#include "files/upload_state.h"
#include "link/link.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "sim/engine.h"
#include "sim/flash_card.h"
#include "sim/state.h"
#include "ui/bindings.h"
#include "ui/callbacks.h"
#include "ui/kelvara_ids.h"

namespace {

// Runs the event loop until `done` holds or `ms` have passed; returns done().
bool Pump(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (done()) return true;
    }
    return done();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// kelvara-sim as a child process: its device path from the first line of its
// output, commands through its standard input.
class Simulator {
public:
    explicit Simulator(std::vector<std::string> args) {
        int out[2], in[2];
        if (pipe(out) != 0 || pipe(in) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], 1);
            dup2(in[0], 0);
            close(out[0]);
            close(in[1]);
            std::vector<char*> argv;
            static std::string exe = std::string(KELVARA_BUILD_DIR) + "/kelvara-sim";
            argv.push_back(exe.data());
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(exe.c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        close(in[0]);
        stdin_ = in[1];
        stdout_ = fdopen(out[0], "r");
        char line[512] = {};
        if (stdout_ && std::fgets(line, sizeof line, stdout_)) {
            device_ = line;
            while (!device_.empty() && (device_.back() == '\n' || device_.back() == '\r'))
                device_.pop_back();
        }
    }
    ~Simulator() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (stdin_ >= 0) close(stdin_);
        if (stdout_) std::fclose(stdout_);
    }
    const std::string& device() const { return device_; }
    void command(const std::string& text) {
        const std::string line = text + "\n";
        [[maybe_unused]] ssize_t n = write(stdin_, line.data(), line.size());
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    FILE* stdout_ = nullptr;
    std::string device_;
};

// Answers the program's modal popups as a user would: the file dialog with
// the path set, a question with yes; message texts are kept.
class PopupAnswerer {
public:
    PopupAnswerer() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start(20);
    }
    std::string path;
    std::vector<std::string> messages;

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            dialog->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
            else box->accept();
        }
    }
    QTimer timer_;
};

class FilesEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        ResetSharedState();
        ResetUpLoadState();
        ResetPlaybackState();
        char pattern[] = "/tmp/kelvara-files-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        RegisterKelvaraResourceNames();
        OverrideResourceFile("Kelvara.uir", KELVARA_UIR_PATH);
        panel = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
        ASSERT_GT(panel, 0) << LastLoadError();
        mainPanel = panel;
        DisplayPanel(panel);
    }
    void TearDown() override {
        if (comPort) CloseCom(comPort);
        comPort = 0;
        if (panel > 0) DiscardPanel(panel);
        std::filesystem::remove_all(dir_);
    }
    std::string file(const std::string& name) const { return dir_ + "/" + name; }

    void connect(const std::string& device) {
        const int port = AddSerialDevice(device);
        GetComPortList(panel);
        SetCtrlVal(panel, PANEL_COMPORT, port);
        ComPort(panel, PANEL_COMPORT, EVENT_COMMIT, nullptr, 0, 0);
        ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "no connection";
    }
    int intVal(int control) const {
        int v = 0;
        GetCtrlVal(panel, control, &v);
        return v;
    }
    void commitToggle(int control, int value, CtrlCallbackPtr callback) {
        SetCtrlVal(panel, control, value);
        callback(panel, control, EVENT_COMMIT, nullptr, 0, 0);
    }

    int panel = 0;
    PopupAnswerer popups;

private:
    std::string dir_;
};

// The data lines the simulator sent, in order, from its wire log.
std::vector<std::string> SentDataLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(log));
    std::string line;
    while (std::getline(in, line)) {
        const auto tx = line.find(" TX D");
        if (tx != std::string::npos) lines.push_back(line.substr(tx + 4));
    }
    return lines;
}

TEST_F(FilesEndToEnd, RecordingHoldsExactlyTheStreamedLines) {
    const std::string log = file("wire.log");
    Simulator sim({"--rate", "32", "--external", "1", "--stream", "--log", log});
    ASSERT_FALSE(sim.device().empty());
    connect(sim.device());

    popups.path = file("recorded.csv");
    SaveOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_SAVE, nullptr, panel);
    ASSERT_EQ(recordingOn, 1);
    Pump(3000);
    StopOutputDataToFile(GetPanelMenuBar(panel), MENUBAR_FILE_STOP, nullptr, panel);

    const std::string recorded = ReadAll(popups.path);
    const auto body = recorded.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(recorded.rfind(" Kelvara Ver,", 0), 0u);
    std::vector<std::string> lines;
    for (size_t at = body + 4; at < recorded.size();) {
        const size_t end = recorded.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "every line ends with CR LF";
        lines.push_back(recorded.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_GT(lines.size(), 32u * 4 * 2) << "about three seconds of 32 Hz, four devices";

    Pump(500);  // the log catches up
    const std::vector<std::string> sent = SentDataLines(log);
    bool found = false;
    for (size_t i = 0; i + lines.size() <= sent.size() && !found; ++i)
        found = std::equal(lines.begin(), lines.end(), sent.begin() + i);
    EXPECT_TRUE(found) << "the recording is not a run of the lines sent (" << lines.size()
                       << " recorded, " << sent.size() << " sent)";
}

TEST_F(FilesEndToEnd, UploadsEqualTheCardsFilesAndPlayBack) {
    const std::string clock = "2026-03-05T07:04:09";
    Simulator sim({"--no-pace", "--range", "3", "--files", "3", "--clock", clock});
    ASSERT_FALSE(sim.device().empty());

    // The simulator's own copies: an engine set up as kelvara-sim is.
    sim::Config config;
    config.pressureRange = 3;
    config.clockStart = clock;
    config.preloadedFiles = 3;
    sim::Engine reference(config);
    reference.poll(0.0);
    connect(sim.device());

    struct Case {
        const char* what;
        int number;
        std::vector<std::string> faults;
    };
    for (const Case& c : {Case{"clean", 1, {}},
                          Case{"damaged blocks", 2, {"fault badblock=2,9,40", "fault badblock-repeat=3"}},
                          Case{"stalled block", 1, {"fault stall=3", "fault stall-block=5"}}}) {
        SCOPED_TRACE(c.what);
        sim.command("clear all");
        for (const auto& f : c.faults) sim.command(f);
        Pump(200);
        popups.path = file(std::string("upload-") + std::to_string(c.number) + c.what[0] + ".csv");
        SetCtrlVal(panel, PANEL_UPLOADFILENUMBER, c.number);
        commitToggle(PANEL_UPLOADFILE, 1, UpLoadFile);
        ASSERT_TRUE(Pump(5000, [] { return upLoadFileOpen == 1; })) << "the transfer did not start";
        ASSERT_TRUE(Pump(120000, [this] { return intVal(PANEL_UPLOADFILE) == 0; }))
            << "the transfer did not end";
        const std::string* original = sim::FindFile(reference.state(), c.number);
        ASSERT_NE(original, nullptr);
        EXPECT_EQ(ReadAll(popups.path), *original);
        ASSERT_TRUE(Pump(30000, [] { return linkState == 4; })) << "the link did not come back";
    }

    // The last copy plays back with the instrument's range code.
    plotSource = 1;
    rawPlotOn = 1;
    Openfile(GetPanelMenuBar(panel), MENUBAR_FILE_OPEN, nullptr, panel);
    EXPECT_EQ(filePressureRange, 3);
    EXPECT_EQ(pressureRange, 3);
    SetCtrlVal(panel, PANEL_SELECTFILESPEED, 64);
    SelectFileSpeed(panel, PANEL_SELECTFILESPEED, EVENT_COMMIT, nullptr, 0, 0);
    EXPECT_TRUE(Pump(60000, [] { return playbackEnd == 1; })) << "playback did not reach the end";
    std::string time;
    GetCtrlVal(panel, PANEL_TIMEDISPLAY, &time);
    EXPECT_EQ(time.size(), 8u);
}

}  // namespace
