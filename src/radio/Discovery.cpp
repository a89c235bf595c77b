// SPDX-License-Identifier: Apache-2.0
#include "Discovery.h"

#include "CommPort.h"
#include "CommandProtocol.h"
#include "Exchange.h"
#include "LogFile.h"
#include "Preferences.h"

namespace {
constexpr int kModemLineSettleMs = 250;

void logLine(const QString& text) { WriteLogFile(text.toStdString(), true); }
void logPiece(const QString& text) { WriteLogFile(text.toStdString(), false); }

QString portName(QChar digit) { return QString("COM") + digit; }

bool variantRadio(const DiscoveryInputs& inputs) {
  return VariantOf(inputs.prefs) != RadioVariant::Standard;
}

void closePort(CommPort& port) {
  port.signalStop();
  port.close();
}

// A setting the port refuses (a rate out of range, say) leaves the port as it was; the record
// then says what the port really runs at, so no refused rate is reported as the one in use.
void applySettings(CommPort& port) {
  if (!port.setState(port.settings())) port.getState(port.settings());
}

// The caller cancelled, or the port's waits were cut (a scan of every port at once stops a
// port that way): no further wake-up goes out.
bool scanStopped(const CommPort& port, const DiscoveryLink& link) {
  return port.cancelled() || link.cancelled();
}

// One rate step: parity none, then even, then odd when asked. False also when cancelled (the
// port is then closed) or when the port's device has gone.
bool tryRate(CommPort& port, const DiscoveryInputs& inputs, const DiscoveryLink& link, bool tryOdd,
             std::string& reply) {
  for (uint8_t parity : {NOPARITY, EVENPARITY, ODDPARITY}) {
    if (parity == ODDPARITY && !tryOdd) break;
    if (scanStopped(port, link)) {
      closePort(port);
      return false;
    }
    if (!port.valid()) return false;
    if (variantRadio(inputs))
      UseVariantSettings(port.settings());
    else
      port.settings().Parity = parity;
    link.attempting(port.settings().BaudRate, port.settings().Parity);
    reply = WakeRadio(port, WakeProfile::Scan, ExchangeSettingsOf(inputs.prefs), link.cancelled);
    if (reply.find("Error") != std::string::npos) return true;
  }
  return false;
}

// The rate steps on the open port: the saved rate (or the port's default) first, then every
// rate of the list.
ScanEnd scanPort(CommPort& port, int dataBits, const DiscoveryInputs& inputs,
                 const DiscoveryLink& link, std::string& reply) {
  CommSettingsRecord& dcb = port.settings();
  if (!port.getState(dcb)) link.settingsUnreadable();
  DefaultCommSettings(dcb);
  if (inputs.linesUnwired) IgnoreModemLines(dcb);
  if (!port.startThread()) {
    port.close();
    return ScanEnd::ThreadFailed;
  }
  dcb.ByteSize = static_cast<uint8_t>(dataBits);
  if (inputs.savedRate != 0) dcb.BaudRate = inputs.savedRate;
  // Applied in any case, so the first step runs at the data bits it names.
  applySettings(port);
  for (std::size_t next = 0;; ++next) {
    // A radio set to odd parity (apply can do that) is looked for at its saved rate.
    const bool tryOdd = next == 0 && inputs.savedParity == ODDPARITY;
    if (tryRate(port, inputs, link, tryOdd, reply)) return ScanEnd::Found;
    if (scanStopped(port, link)) return ScanEnd::Cancelled;
    // A device that went (an adapter pulled) cannot answer at any rate.
    if (!port.valid()) return ScanEnd::NotFound;
    link.step();
    if (next == inputs.rates.size()) return ScanEnd::NotFound;
    bool isNumber = false;
    const uint32_t rate = QString::fromStdString(inputs.rates[next]).toUInt(&isNumber);
    dcb.BaudRate = isNumber ? rate : 9600;
    applySettings(port);
  }
}

void logFound(const QString& name, const CommSettingsRecord& dcb, const std::string& reply) {
  WriteLogFile("The Radio Banner is :" + reply, true);
  logPiece("Radio found on ");
  logPiece(name);
  logPiece(" at ");
  logPiece(QString::number(dcb.BaudRate));
  logPiece(" with ");
  logPiece(ParityText(dcb.Parity));
  logPiece(" and ");
  logPiece(QString::number(dcb.ByteSize));
  logLine(" data bits");
}
}  // namespace

void IgnoreModemLines(CommSettingsRecord& dcb) {
  dcb.fOutxCtsFlow = 0;
  dcb.fOutxDsrFlow = 0;
  dcb.fDsrSensitivity = 0;
}

void UseVariantSettings(CommSettingsRecord& dcb) {
  dcb.BaudRate = 38400;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  IgnoreModemLines(dcb);
}

const char* ParityText(uint8_t code) {
  switch (code) {
    case NOPARITY: return "no parity";
    case ODDPARITY: return "odd parity";
    default: return "even parity";
  }
}

QString BuildPortList(CommPort& port, QString list, DiscoveryInputs& inputs,
                      const DiscoveryLink& link) {
  for (int n = 1; n <= 9; ++n) {
    const QChar digit('0' + n);
    const QString name = portName(digit);
    if (!port.open(name)) {
      if (port.threadFailed()) return {};  // nothing more can be tried
      const QString why = PortExists(n) ? LastSystemError() : QString();
      link.portChecked(n, false, why);
      logLine(name + "-N/A");
      if (!why.isEmpty()) logLine(name + ": " + QString(why).replace("\r\n", " "));
      // A saved port that is gone is not tried first.
      if (!list.isEmpty() && list[0] == digit) list.remove(0, 1);
      continue;
    }
    if (!inputs.setupLoaded) {
      // No saved setup: this port's factory settings become the saved ones at once.
      if (!port.getState(port.settings())) link.settingsUnreadable();
      DefaultCommSettings(port.settings());
      link.saveFactorySetup();
      inputs.setupLoaded = true;
    }
    port.setState(port.settings());
    link.portChecked(n, true, {});
    port.close();
    if (list.isEmpty() || list[0] != digit) list += digit;
    logLine(name + "-OK");
  }
  return list;
}

QString CheckModemLines(CommPort& port, QString list, const DiscoveryInputs& inputs,
                        const DiscoveryLink&) {
  logLine("Checking for DSR and CTS");
  const bool exempt = variantRadio(inputs);
  qsizetype i = 0;
  while (i < list.size()) {
    const QString name = portName(list[i]);
    if (!port.open(name)) {
      ++i;
      continue;
    }
    port.getState(port.settings());
    DefaultCommSettings(port.settings());
    port.setState(port.settings());
    Pause(port, kModemLineSettleMs);
    uint32_t status = 0;
    if (port.modemStatus(status)) {
      logPiece("DSR on Comm Port " + name);
      bool keep = (status & MS_DSR_ON) || exempt;
      if (keep) {
        logLine(" is asserted.");
        logPiece("CTS on Comm Port " + name);
        keep = (status & MS_CTS_ON) || exempt;
        logLine(keep ? " is asserted." : " is not asserted.");
      } else {
        logLine(" is not asserted.");
      }
      if (!keep && inputs.dropSilentPorts) list.remove(i--, 1);
    }
    ++i;
    port.close();
  }
  return list;
}

void LogPortList(const QString& list, const DiscoveryLink& link) {
  QString text = "Current Comm Port List is ";
  for (qsizetype i = 0; i < list.size(); ++i) {
    text += list[i];
    text += i + 1 < list.size() ? ", " : ".";
    link.step();
  }
  logLine(text);
}

ScanEnd ScanPortRates(CommPort& port, const QString& name, int dataBits,
                      const DiscoveryInputs& inputs, const DiscoveryLink& link, FoundRadio& found,
                      const QString& target) {
  const LogPortScope about(name.toStdString());
  port.resetReceiveBuffer();
  if (!(target.isEmpty() ? port.open(name) : port.open(name, target)))
    return port.threadFailed() ? ScanEnd::ThreadFailed : ScanEnd::NotFound;
  std::string reply;
  const ScanEnd end = scanPort(port, dataBits, inputs, link, reply);
  if (end == ScanEnd::Found) {
    const CommSettingsRecord& dcb = port.settings();
    logFound(name, dcb, reply);
    found = {name, dcb.BaudRate, dcb.Parity, dcb.ByteSize, reply};
    return end;
  }
  if (end != ScanEnd::NotFound) return end;  // the port is already closed
  if (!port.valid()) logLine(name + ": the device is gone; its scan ends here.");
  logLine(QString("No baudrate found for %1 with %2 data bits.").arg(name).arg(dataBits));
  closePort(port);
  return end;
}

ScanEnd ScanBaudRates(CommPort& port, const QString& list, int dataBits,
                      const DiscoveryInputs& inputs, const DiscoveryLink& link, FoundRadio& found) {
  for (QChar digit : list) {
    const ScanEnd end = ScanPortRates(port, portName(digit), dataBits, inputs, link, found);
    if (end != ScanEnd::NotFound) return end;
  }
  return ScanEnd::NotFound;
}
