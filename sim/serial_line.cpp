/*
 * Opens the simulator's end of a serial line, either a new pseudo-terminal or a named device, both
 * non-blocking and raw. PointLink repoints a symbolic link at the resulting path. SerialLine owns
 * its descriptors; both open calls close any earlier line first, so one object holds at most one
 * line.
 */
#include "sim/serial_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sim {

namespace {

// The message comes from errno, which is why callers restore errno after their own close calls.
bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
}

// Raw bytes at 115200 baud, 8N1, no echo, no flow control.
void MakeRaw(int fd) {
    termios t{};
    // If the settings cannot be read, the line is left as it is. VMIN and VTIME of 0 make reads
    // return at once with whatever is there.
    if (tcgetattr(fd, &t) != 0) return;
    cfmakeraw(&t);
    cfsetispeed(&t, B115200);
    cfsetospeed(&t, B115200);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~(CRTSCTS | CSTOPB | PARENB);
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    tcsetattr(fd, TCSANOW, &t);
}

}  // namespace

bool SerialLine::openPty(std::string* error) {
    close();
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0) return Fail(error, "posix_openpt");
    if (grantpt(master) != 0 || unlockpt(master) != 0) {
        // Saved because close may overwrite errno before Fail reads it.
        const int saved = errno;
        ::close(master);
        errno = saved;
        return Fail(error, "grantpt/unlockpt");
    }
    char name[128];
    if (ptsname_r(master, name, sizeof name) != 0) {
        const int saved = errno;
        ::close(master);
        errno = saved;
        return Fail(error, "ptsname");
    }
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) {
        const int saved = errno;
        ::close(master);
        errno = saved;
        return Fail(error, std::string("open ") + name);
    }
    // Raw mode is set through the slave, the side the program opens.
    MakeRaw(slave);
    // These two were opened without O_CLOEXEC, so the flag is set afterwards to keep them from
    // child processes.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fd_ = master;
    keepSlave_ = slave;
    path_ = name;
    return true;
}

bool SerialLine::openDevice(const std::string& path, std::string* error) {
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return Fail(error, "open " + path);
    MakeRaw(fd);
    fd_ = fd;
    path_ = path;
    return true;
}

void SerialLine::close() {
    if (fd_ >= 0) ::close(fd_);
    if (keepSlave_ >= 0) ::close(keepSlave_);
    // Both are reset, so a second close, including the destructor's, does nothing.
    fd_ = keepSlave_ = -1;
}

bool PointLink(const std::string& link, const std::string& target, std::string* error) {
    struct stat st {};
    // A link that does not exist yet is fine, since lstat then fails. Only a non-link already at
    // the path is refused.
    if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        errno = EEXIST;
        return Fail(error, link + " exists and is not a symbolic link");
    }
    // Made beside it and renamed over it, so the path never goes missing.
    const std::string temp = link + ".tmp" + std::to_string(getpid());
    ::unlink(temp.c_str());
    if (symlink(target.c_str(), temp.c_str()) != 0) return Fail(error, "symlink " + temp);
    if (rename(temp.c_str(), link.c_str()) != 0) {
        const int saved = errno;
        ::unlink(temp.c_str());
        errno = saved;
        return Fail(error, "rename to " + link);
    }
    return true;
}

}  // namespace sim
