// kelvara-sim as a child process on a pseudo-terminal, the Qt event loop run
// until a condition holds, and the program's modal popups answered as a user
// would: shared by the data-file end-to-end tests and benchmarks.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace files_e2e {

// Runs the event loop until `done` holds or `ms` have passed; returns done().
// The loop sleeps between events as the program's own loop does (a loop that
// spins competes with the simulator for the processor and, on a busy machine,
// answers late); a 5 ms tick makes sure `done` is looked at often enough.
inline bool Pump(int ms, const std::function<bool()>& done = [] { return false; }) {
    QElapsedTimer t;
    t.start();
    QTimer tick;
    tick.start(5);
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (done()) return true;
    }
    return done();
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The kelvara-sim beside the running executable.
inline std::string SimulatorPath() {
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, n) : std::string("./x");
    return dir.substr(0, dir.rfind('/')) + "/kelvara-sim";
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
            static std::string exe = SimulatorPath();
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

}  // namespace files_e2e
