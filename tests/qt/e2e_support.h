// What the end-to-end tests and the benchmarks over a pseudo-terminal share:
// the program's main panel shown and closed again, kelvara-sim as a child
// process driven through its standard input (faults switched while it runs),
// the program's modal popups answered as a user would, whole files, the
// simulator's wire log and the recorded file read back as lines, and the
// process's own CPU time. Waits go through Pump (tests/qt/pump.h).
#pragma once

#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/panel_bindings.h"
#include "link/link.h"
#include "link/link_state_owner.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "tests/qt/pump.h"
#include "tests/resource_path.h"
#include "tests/sim_process.h"
#include "ui/kelvara_ids.h"
#include "ui/main_panel.h"

namespace e2e {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's main panel from the source tree's resource, shown and made
// the shared main panel; its handle, or <= 0 (LastLoadError says why).
inline int ShowMainPanel() {
    RegisterKelvaraResourceNames();
    OverrideResourceFile("Kelvara.uir", KelvaraResourcePath().c_str());
    const int panel = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
    if (panel <= 0) return panel;
    SetMainPanel(panel);
    DisplayPanel(panel);
    return panel;
}

// Closes the port the program has open and discards the main panel.
inline void CloseMainPanel(int panel) {
    if (comPort != 0) CloseCom(comPort);
    LinkStateToChange().comPort = 0;
    if (panel > 0) DiscardPanel(panel);
    SetMainPanel(0);
}

// kelvara-sim as a child process: its device path from the first line of its
// output, commands ("fault NAME=VALUE", "clear NAME") through its standard
// input. `args` are its options (--link PATH to reach it on a fixed path; the
// link is there once the device is known). stop() ends it: its line hangs up.
class Simulator : public SimProcess {
public:
    explicit Simulator(std::vector<std::string> args)
        : SimProcess(std::move(args)), device_(line()) {}

    // The device path; empty when the simulator did not come up.
    const std::string& device() const { return device_; }
    void command(const std::string& text) { say(text + "\n"); }

private:
    std::string device_;
};

// Answers the program's modal popups as a user would: the file dialog with
// the path set, a question with yes; message texts are kept. Give each file
// dialog a new path: the dialog's own overwrite question would open inside
// the answer and wait there unanswered.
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
            // Typed into the name field, as a user would: selectFile() also
            // moves the dialog to the file's folder, whose listing loads in the
            // background and can clear the name again before accept() reads it.
            const QString chosen = QString::fromStdString(path);
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(chosen);
            else dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
            else box->accept();
        }
    }
    QTimer timer_;
};

// The lines of the simulator's wire log in one direction ("RX": from the
// program, "TX": from the instrument), in order, without their time and tag.
inline std::vector<std::string> WireLines(const std::string& log, const std::string& direction) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(log));
    std::string line;
    const std::string tag = " " + direction + " ";
    while (std::getline(in, line)) {
        const auto at = line.find(tag);
        if (at != std::string::npos) lines.push_back(line.substr(at + tag.size()));
    }
    return lines;
}

// The data lines the simulator sent, in order, from its wire log; bytes it
// could not print are written \xHH there, as noise is.
inline std::vector<std::string> SentDataLines(const std::string& log) {
    std::vector<std::string> lines;
    for (std::string& line : WireLines(log, "TX"))
        if (line.rfind("D", 0) == 0) lines.push_back(std::move(line));
    return lines;
}

// The lines of a recorded file after its header (up to the empty line), each
// without its CR LF; false when a line lacks its CR LF or there is no header.
inline bool RecordedLines(const std::string& path, std::vector<std::string>* lines) {
    const std::string recorded = ReadAll(path);
    const auto body = recorded.find("\r\n\r\n");
    if (body == std::string::npos) return false;
    for (size_t at = body + 4; at < recorded.size();) {
        const size_t end = recorded.find("\r\n", at);
        if (end == std::string::npos) return false;
        lines->push_back(recorded.substr(at, end - at));
        at = end + 2;
    }
    return true;
}

// The CPU time this process has used, user and system, in seconds.
inline double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace e2e
