// File handles over POSIX descriptors: binary, unbuffered (every write reaches
// the operating system before the call returns). Handles are the layer's own
// small numbers, never raw descriptors, so a stale or uninitialised handle
// (0, say) can never touch standard input or another file: it gives -1.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>

#include "platform/core_internal.h"

namespace {

struct OpenFile {
    int fd = -1;
    bool countWrites = false;  // opened after FailFileWritesFrom
};

std::map<int, OpenFile> files;
int nextHandle = 1;
int failFrom = 0;  // 0: no failure injected
int writesCounted = 0;

OpenFile* Find(int handle) {
    auto it = files.find(handle);
    return it == files.end() ? nullptr : &it->second;
}

}  // namespace

namespace core {

void FailFileWritesFrom(int nthWrite) {
    failFrom = nthWrite > 0 ? nthWrite : 0;
    writesCounted = 0;
}

void ResetFiles() {
    for (auto& [handle, file] : files) ::close(file.fd);
    files.clear();
    nextHandle = 1;
    failFrom = 0;
    writesCounted = 0;
}

}  // namespace core

int CVI_OpenFile(const char* path, int readWriteMode, int action, int /*fileType: always binary*/) {
    if (!path || !*path) return -1;
    int flags = O_CLOEXEC;
    switch (readWriteMode) {
        case VAL_READ_ONLY: flags |= O_RDONLY; break;
        case VAL_WRITE_ONLY: flags |= O_WRONLY | O_CREAT; break;
        default: flags |= O_RDWR | O_CREAT; break;
    }
    const bool writing = readWriteMode != VAL_READ_ONLY;
    if (writing && action == VAL_TRUNCATE) flags |= O_TRUNC;
    int fd;
    do fd = ::open(path, flags, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (writing && action == VAL_APPEND && ::lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        return -1;
    }
    const int handle = nextHandle++;
    files[handle] = OpenFile{fd, failFrom > 0};
    return handle;
}

int CVI_ReadFile(int handle, char* buffer, int count) {
    OpenFile* f = Find(handle);
    if (!f || !buffer || count < 0) return -1;
    ssize_t n;
    do n = ::read(f->fd, buffer, static_cast<size_t>(count));
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : static_cast<int>(n);
}

int CVI_WriteFile(int handle, const char* buffer, int count) {
    OpenFile* f = Find(handle);
    if (!f || !buffer || count < 0) return -1;
    if (f->countWrites && failFrom > 0 && ++writesCounted >= failFrom) return -1;
    int done = 0;
    while (done < count) {  // a short write is continued, never reported as done
        const ssize_t n = ::write(f->fd, buffer + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        done += static_cast<int>(n);
    }
    return done;
}

int CVI_CloseFile(int handle) {
    auto it = files.find(handle);
    if (it == files.end()) return -1;
    const int result = ::close(it->second.fd);
    files.erase(it);
    return result < 0 ? -1 : 0;
}

long SetFilePtr(int handle, long offset, int origin) {
    OpenFile* f = Find(handle);
    if (!f) return -1;
    int whence = SEEK_SET;
    if (origin == SEEK_FROM_CURRENT) whence = SEEK_CUR;
    else if (origin == SEEK_FROM_END) whence = SEEK_END;
    else if (origin != SEEK_FROM_START) return -1;
    const off_t position = ::lseek(f->fd, offset, whence);
    return position < 0 ? -1 : static_cast<long>(position);
}

int RenameFile(const char* from, const char* to) {
    if (!from || !to) return -1;
    return std::rename(from, to) == 0 ? 0 : -1;  // POSIX: replaces `to` in one step
}

int FileExists(const char* path) {
    struct stat info {};
    return path && ::stat(path, &info) == 0 ? 1 : 0;
}
