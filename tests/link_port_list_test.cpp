// The port list as the system enumerates it: adapters with what the system
// tells of them, an order that does not follow the system's, and numbers and
// labels that stay the same from run to run, after a re-scan and when another
// adapter is plugged in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "link/link.h"
#include "sim/headless_far_end.h"
#include "tests/harness/harness.h"
#include "tests/port_selector_entries.h"

namespace {

using Entries = SelectorEntryList;

struct SystemPort {
    std::string device, description, serialNumber;
};
// A machine's ports in the scrambled order a system may report them in.
const std::vector<SystemPort> kMachine = {
    {"/dev/ttyUSB1", "CP2102 USB to UART Bridge Controller", "0001"},
    {"/dev/rfcomm0", "", ""},
    {"/dev/ttyUSB0", "FT232R USB UART", "A6008isP"},
    {"/dev/ttyS0", "", ""},
    {"/dev/ttyACM0", "Kelvara logger", "KV-1234"},
};

void Plug(const std::vector<SystemPort>& ports) {
    for (const SystemPort& p : ports)
        headless::AddSystemPort(p.device, p.description, p.serialNumber);
}

const Entries kFirstList = {
    {"Select COM? port", 0},
    {"ttyS0 (COM1)", 1},
    {"rfcomm0 (COM2) - Bluetooth serial link", 2},
    {"ttyACM0 (COM3) - Kelvara logger, serial KV-1234", 3},
    {"ttyUSB0 (COM4) - FT232R USB UART, serial A6008isP", 4},
    {"ttyUSB1 (COM5) - CP2102 USB to UART Bridge Controller, serial 0001", 5},
};

TEST(PortList, AdaptersAreListedWithWhatTheSystemTellsInTheOrderOfTheirNumbers) {
    KelvaraHarness h;
    Plug(kMachine);
    ASSERT_EQ(GetComPortList(h.panel()), 0);
    EXPECT_EQ(SelectorEntries(h.panel()), kFirstList);
}

TEST(PortList, LabelsStayTheSameAcrossRunsReScanAndAdaptersComingAndGoing) {
    std::map<std::string, std::string> kept;
    {
        sim::Engine instrument{sim::Config{}};  // outlives the harness
        sim::HeadlessFarEnd line(instrument);
        KelvaraHarness first;
        Plug(kMachine);
        GetComPortList(first.panel());
        ASSERT_EQ(SelectorEntries(first.panel()), kFirstList);
        // The instrument on the FTDI adapter: connect, re-scan, give the port up.
        headless::AttachFarEnd(4, &line);
        ASSERT_EQ(first.commit(PANEL_COMPORT, 4), 0);
        for (int i = 0; i < 100 && first.textVal(PANEL_STATUS) != "Connected"; ++i)
            first.advance(0.5);
        ASSERT_EQ(first.textVal(PANEL_STATUS), "Connected");
        first.commit(PANEL_RESCAN);
        first.advance(5.0);
        EXPECT_EQ(SelectorEntries(first.panel()), kFirstList) << "after Re-Scan";
        first.commit(PANEL_CHANGECOMPORT);
        EXPECT_EQ(SelectorEntries(first.panel()), kFirstList) << "listed again";
        headless::AttachFarEnd(4, nullptr);
        kept = headless::StoredSettings();
    }

    // The next run: the system reports the ports in another order, the FTDI
    // adapter is not plugged in and a new one is.
    KelvaraHarness second(kept);
    Plug({kMachine[4],
          {"/dev/ttyUSB2", "USB-Serial Controller D", ""},
          kMachine[3],
          kMachine[1],
          kMachine[0]});
    GetComPortList(second.panel());
    const Entries withoutFtdi = {
        kFirstList[0],
        kFirstList[1],
        kFirstList[2],
        kFirstList[3],
        kFirstList[5],
        {"ttyUSB2 (COM6) - USB-Serial Controller D", 6},  // COM4 stays the FTDI adapter's
    };
    EXPECT_EQ(SelectorEntries(second.panel()), withoutFtdi);
    Plug({kMachine[2]});  // plugged in again
    GetComPortList(second.panel());
    const Entries again = {kFirstList[0], kFirstList[1], kFirstList[2], kFirstList[3],
                           kFirstList[4], kFirstList[5], withoutFtdi[5]};
    EXPECT_EQ(SelectorEntries(second.panel()), again);
}

TEST(PortList, TheLastAdapterIsOpenedAgainUnderItsNumberAtTheNextStart) {
    std::map<std::string, std::string> kept;
    {
        KelvaraHarness first;
        Plug(kMachine);
        GetComPortList(first.panel());
        ASSERT_EQ(first.commit(PANEL_COMPORT, 5), 0);
        ASSERT_EQ(comPort, 5);
        kept = headless::StoredSettings();
    }
    EXPECT_EQ(kept.at("link/lastPort"), "/dev/ttyUSB1");

    KelvaraHarness second(kept);
    Plug({kMachine[0], kMachine[3]});  // found in another order, fewer ports
    GetComPortList(second.panel());
    EXPECT_EQ(ReopenLastPort(second.panel()), 1);
    EXPECT_EQ(comPort, 5);
    EXPECT_EQ(second.intVal(PANEL_COMPORT), 5);
    EXPECT_TRUE(second.dimmed(PANEL_COMPORT));
}

TEST(PortList, AKeptNumberHoldsAndLinesEditedIntoNonsenseCountForNothing) {
    KelvaraHarness h(std::map<std::string, std::string>{
        {"serialPorts/numbers", "x\t/dev/ttyUSB1\n-3\t/dev/ttyACM0\nno tab\n9\t/dev/ttyUSB0\n"}});
    Plug(kMachine);
    GetComPortList(h.panel());
    const Entries expected = {
        kFirstList[0],
        kFirstList[1],
        kFirstList[2],
        kFirstList[3],
        {"ttyUSB1 (COM4) - CP2102 USB to UART Bridge Controller, serial 0001", 4},
        {"ttyUSB0 (COM9) - FT232R USB UART, serial A6008isP", 9},
    };
    EXPECT_EQ(SelectorEntries(h.panel()), expected);
}

TEST(PortList, TheCommandLineToolListsWhatTheSelectorShows) {
    KelvaraHarness h;
    Plug(kMachine);
    const int pty = AddSerialDevice("/dev/pts/9");
    GetComPortList(h.panel());
    std::vector<SerialPortEntry> ports;
    ASSERT_TRUE(ListSerialPorts(&ports));
    const Entries selector = SelectorEntries(h.panel());
    ASSERT_EQ(selector.size(), ports.size() + 1);
    for (std::size_t i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(selector[i + 1].first, ports[i].label);
        EXPECT_EQ(selector[i + 1].second, ports[i].number);
    }
    EXPECT_EQ(ports[0].label, "pts/9 (COM" + std::to_string(pty) + ")");  // named: first
    EXPECT_EQ(pty, 6) << "after the numbers the machine's ports have";
}

}  // namespace
