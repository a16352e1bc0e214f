// What the end-to-end tests over a pseudo-terminal share beyond
// link_e2e_support.h: kelvara-sim as a child process driven through its
// standard input (faults switched while it runs), the program's modal popups
// answered as a user would, whole files, the simulator's wire log and the
// recorded file read back as lines, and the process's own CPU time.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include <vector>

#include "app/state.h"
#include "platform/platform.h"
#include "platform/resource.h"
#include "tests/qt/link_e2e_support.h"
#include "ui/bindings.h"
#include "ui/kelvara_ids.h"

namespace e2e {

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's main panel from the source tree's resource, shown and made
// the shared main panel; its handle, or <= 0 (LastLoadError says why).
inline int ShowMainPanel() {
    RegisterKelvaraResourceNames();
    OverrideResourceFile("Kelvara.uir", link_e2e::ResourcePath().c_str());
    const int panel = LoadPanel(0, "Kelvara.uir", KELVARA_MAIN_PANEL);
    if (panel <= 0) return panel;
    mainPanel = panel;
    DisplayPanel(panel);
    return panel;
}

// kelvara-sim as a child process: its device path from the first line of its
// output, commands ("fault NAME=VALUE", "clear NAME") through its standard
// input. `args` are its options (--link PATH to reach it on a fixed path).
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
            static std::string exe = (link_e2e::ExecutableDir() / "kelvara-sim").string();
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
    ~Simulator() { stop(); }
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    const std::string& device() const { return device_; }
    void command(const std::string& text) {
        const std::string line = text + "\n";
        [[maybe_unused]] ssize_t n = write(stdin_, line.data(), line.size());
    }
    // Ends the simulator (its line hangs up), waiting until it has gone.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
        if (stdout_) std::fclose(stdout_);
        stdout_ = nullptr;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
    FILE* stdout_ = nullptr;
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
            else
                dialog->selectFile(chosen);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            messages.push_back(box->text().toStdString());
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) yes->click();
            else box->accept();
        }
    }
    QTimer timer_;
};

// The data lines the simulator sent, in order, from its wire log; bytes it
// could not print are written \xHH there, as noise is.
inline std::vector<std::string> SentDataLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(ReadAll(log));
    std::string line;
    while (std::getline(in, line)) {
        const auto tx = line.find(" TX ");
        if (tx != std::string::npos && line.compare(tx + 4, 1, "D") == 0)
            lines.push_back(line.substr(tx + 4));
    }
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
