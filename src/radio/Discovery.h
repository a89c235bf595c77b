// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding the radio: which ports can be opened, which have their modem lines up, and at which
// rate and character format a radio answers a wake-up. Knows no window: the saved choices and
// the rate list come in as values; progress, cancel, the port list's texts and the saved setup
// go out through a small link. Each step works on the port object it is given and on that
// port's working settings.
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CommSettings.h"
#include "Preferences.h"
#include "ScanOrder.h"

class CommPort;

struct DiscoveryInputs {
  // The saved setup was read (port, rate and data bits below come from it).
  bool setupLoaded = false;
  // The saved rate; 0 for none (the port's default is tried first then).
  uint32_t savedRate = 0;
  // The saved parity (Win32 code): odd parity is tried too at the saved rate.
  uint8_t savedParity = 0;
  // The rate list's texts, tried one after another after the first step.
  std::vector<std::string> rates;
  // Ports without DSR and CTS are dropped from the scan (Options, "Comm Bootup").
  bool dropSilentPorts = false;
  // The port's modem lines are not wired (a three-wire cable): writes do not wait for CTS and
  // input counts whatever DSR says.
  bool linesUnwired = false;
  // A copy of the preferences taken when the scan starts: the radio variant and the logging
  // level, read on every port's thread.
  Preferences prefs = {};
};

// One port of a scan of every port at once, as the window shows it.
struct PortProgress {
  QString port;       // "COMn"
  uint32_t rate = 0;  // of the attempt under way; 0 before the first
  uint8_t parity = 0;
  PortScanState state = PortScanState::Running;
  bool stopped = false;  // ended early: no longer needed, or cancelled
  bool operator==(const PortProgress&) const = default;
};

struct DiscoveryLink {
  std::function<void()> step = [] {};
  std::function<bool()> cancelled = [] { return false; };
  // Port n (1..9) could or could not be opened; `why` is the system's reason for a port that
  // exists but did not open (empty for one that does not exist).
  std::function<void(int n, bool ok, const QString& why)> portChecked = [](int, bool,
                                                                           const QString&) {};
  // No saved setup: the first port that opens gives its factory settings, saved at once.
  std::function<void()> saveFactorySetup = [] {};
  // The open port's settings could not be read.
  std::function<void()> settingsUnreadable = [] {};
  // A wake-up attempt starts at these settings.
  std::function<void(uint32_t rate, uint8_t parity)> attempting = [](uint32_t, uint8_t) {};
  // Scanning every port at once: port `index` of the list got on.
  std::function<void(int index, const PortProgress& progress)> portProgress =
      [](int, const PortProgress&) {};
};

// The radio as it answered.
struct FoundRadio {
  QString port;  // "COMn"
  uint32_t rate = 0;
  uint8_t parity = 0;
  uint8_t dataBits = 8;
  std::string reply;  // what the wake-up brought, the banner first
};

// Port lists are texts of port digits '1'..'9', in the order they are to be tried.
// Every port COM1..COM9 that opens, the saved one (`first`) leading when it still opens; none
// once a port's thread could not be started (the port's threadFailed() says so).
QString BuildPortList(CommPort& port, QString first, DiscoveryInputs& inputs,
                      const DiscoveryLink& link);
// Drops the ports whose DSR or CTS is off when the inputs ask for it.
QString CheckModemLines(CommPort& port, QString list, const DiscoveryInputs& inputs,
                        const DiscoveryLink& link);
void LogPortList(const QString& list, const DiscoveryLink& link);

enum class ScanEnd { Found, NotFound, Cancelled, ThreadFailed };
// Wakes each port of the list at the saved rate, then at every rate of the list, each with no
// parity and even parity; on success the port stays open in configuration mode.
ScanEnd ScanBaudRates(CommPort& port, const QString& list, int dataBits,
                      const DiscoveryInputs& inputs, const DiscoveryLink& link, FoundRadio& found);
// One port of that scan: opens `name` on `port` and runs the rate steps there. Found leaves
// the port open in configuration mode; NotFound leaves it closed, as do Cancelled and
// ThreadFailed. A port that does not open is NotFound, ThreadFailed when its thread could not
// be started.
// `target` is the device to open under that name when it is not the port map's (a USB
// adapter's node); empty: the map's.
ScanEnd ScanPortRates(CommPort& port, const QString& name, int dataBits,
                      const DiscoveryInputs& inputs, const DiscoveryLink& link, FoundRadio& found,
                      const QString& target = {});

// Settings for a port whose modem lines are not wired: no flow control, input whatever DSR says.
void IgnoreModemLines(CommSettingsRecord& dcb);
// The variant radios listen at fixed settings whatever a scan step names: the record takes them.
void UseVariantSettings(CommSettingsRecord& dcb);

// The log's word for a Win32 parity code ("no parity", "odd parity", "even parity").
const char* ParityText(uint8_t code);
