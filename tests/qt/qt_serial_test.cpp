// Serial devices of the Qt face over a pseudo-terminal: bytes keep being read
// while the program waits in Delay, a vanished device is noticed, and a device
// still open when the program ends goes cleanly.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QSerialPort>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/platform.h"
#include "tests/qt/pump.h"

namespace {

struct Pty {
    int master = -1, slave = -1;
    char name[256] = {};
    Pty() {
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, name, &raw, nullptr) != 0) master = slave = -1;
    }
    ~Pty() {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
    }
};

TEST(QtSerial, BytesArrivingDuringADelayAreReadWithoutRunningTheEventLoop) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    const int port = AddSerialDevice(pty.name);
    ASSERT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1), 0);

    const char line[] = "D1,C1,+1.00234\r";
    std::atomic<bool> written{false};
    std::thread far([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(pty.master, line, std::strlen(line)),
                  static_cast<ssize_t>(std::strlen(line)));
        written = true;
    });
    // No event loop runs in Delay: only the face's own reading can move the
    // bytes. A loaded machine may run the far end late, so the waiting goes on
    // (in Delays) until it has written, and one more Delay follows.
    Delay(0.6);
    for (int i = 0; i < 100 && !written; ++i) Delay(0.1);
    Delay(0.1);
    far.join();
    EXPECT_EQ(GetInQLen(port), static_cast<int>(std::strlen(line)));

    // Written bytes reach the far end.
    ASSERT_EQ(ComWrt(port, "RS\r\n", 4), 4);
    char got[8] = {};
    ssize_t n = 0;
    for (int i = 0; i < 250 && n < 4; ++i) {  // up to 5 s
        const ssize_t r = read(pty.master, got + n, sizeof got - 1 - n);
        if (r > 0) n += r;
        else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_STREQ(got, "RS\r\n");
    CloseCom(port);
}

TEST(QtSerial, AFloodWithoutACarriageReturnKeepsOnlyTheNewestMiB) {
    Pty pty;
    ASSERT_GE(pty.master, 0);
    const int port = AddSerialDevice(pty.name);
    ASSERT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1), 0);
    constexpr long long kFlood = 4LL << 20, kBound = 1LL << 20;
    fcntl(pty.master, F_SETFL, fcntl(pty.master, F_GETFL) | O_NONBLOCK);
    std::thread far([&] {  // gives up after a minute, should nobody read
        const std::string chunk(65536, 'x');
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (long long sent = 0; sent < kFlood && std::chrono::steady_clock::now() < end;) {
            const ssize_t n =
                write(pty.master, chunk.data(),
                      static_cast<std::size_t>(std::min<long long>(65536, kFlood - sent)));
            if (n > 0) sent += n;
            pollfd p{pty.master, POLLOUT, 0};
            if (n <= 0) poll(&p, 1, 100);
        }
    });
    EXPECT_TRUE(Pump(60000, [&] { return GetInQDropped(port) + GetInQLen(port) >= kFlood; }));
    far.join();
    EXPECT_EQ(GetInQLen(port), kBound);
    EXPECT_EQ(GetInQDropped(port), kFlood - kBound);
    CloseCom(port);
}

TEST(QtSerial, ADeviceThatVanishesFailsItsWrites) {
    auto* pty = new Pty;
    ASSERT_GE(pty->master, 0);
    const int port = AddSerialDevice(pty->name);
    ASSERT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1), 0);
    delete pty;  // the far end goes away
    EXPECT_TRUE(Pump(5000, [port] { return ComWrt(port, "RS\r\n", 4) < 0; }));
    CloseCom(port);
}

// The far end going (the pseudo-terminal's master closed, as when the
// instrument's program ends or an adapter is pulled) is noticed on the read
// side and told to the callback, with nothing written.
struct LossSeen {
    static inline int masks = 0;
    static void Record(int, int eventMask, void*) { masks |= eventMask; }
};

TEST(QtSerial, AHungUpDeviceIsNoticedFromItsReadSide) {
    auto* pty = new Pty;
    ASSERT_GE(pty->master, 0);
    const int port = AddSerialDevice(pty->name);
    ASSERT_EQ(OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1), 0);
    LossSeen::masks = 0;
    InstallComCallback(port, LWRS_RXFLAG | LWRS_LOST, 50, '\r', LossSeen::Record, nullptr);
    delete pty;  // the far end goes away
    EXPECT_TRUE(Pump(30000, [] { return (LossSeen::masks & LWRS_LOST) != 0; }));
    CloseCom(port);
}

// QSerialPort calls both a device held by another program and one the user
// may not open a permission error; the layer tells them apart, so the panel
// can say "busy or gone" for the one and name the dialout group for the
// other. The child drops root (which may open anything) for the second case.
TEST(QtSerialDeathTest, APermissionFailureIsToldApartFromABusyDevice) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Pty pty;
            if (pty.master < 0) std::_Exit(2);
            const int port = AddSerialDevice(pty.name);
            {
                QSerialPort holder;  // another program has the device
                holder.setPortName(QString::fromLocal8Bit(pty.name));
                if (!holder.open(QIODevice::ReadWrite)) std::_Exit(3);
                const int busy = OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1);
                if (busy != kComOpenBusyOrGone) std::_Exit(10 + (busy < 0 ? -busy : 0));
            }
            if (geteuid() == 0) {
                if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)
                    std::_Exit(4);
            } else if (chmod(pty.name, 0) != 0) {
                std::_Exit(5);
            }
            const int denied = OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1);
            std::_Exit(denied == kComOpenNoPermission ? 0 : 20 + (denied < 0 ? -denied : 0));
        },
        ::testing::ExitedWithCode(0), "");
}

// A port left open when the program ends is destroyed by the layer's port
// table in the exit handlers, after every static built later than that table.
// Its device once erased itself from registries already destroyed there, and
// free() aborted on the corrupted heap (AddressSanitizer names the access).
// The child is a fresh run of this program, so the statics are built in the
// program's own order.
TEST(QtSerialDeathTest, APortLeftOpenWhenTheProgramEndsIsReleasedCleanly) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Pty pty;
            const int port = AddSerialDevice(pty.name);
            if (pty.master < 0 || OpenComConfig(port, "", 115200, 0, 8, 1, 4096, -1) != 0)
                std::_Exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
