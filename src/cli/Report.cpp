// SPDX-License-Identifier: Apache-2.0
#include "Report.h"

#include <QJsonArray>

#include "CommSettings.h"
#include "ExitCodes.h"
#include "ReadoutDecoding.h"

namespace {
QString banner(const RadioReport& r) {
  const std::string& reply = r.radio.reply;
  return QString::fromStdString(reply.substr(0, reply.find('\r'))).trimmed();
}

QJsonObject valueJson(const RadioConfig& c, const Parameter& p, int value) {
  QJsonObject o{{"value", value}};
  const std::string text = ValueText(c, p, value);
  if (!text.empty()) o["text"] = QString::fromStdString(text);
  return o;
}

QJsonArray changesJson(const RadioConfig& c, const std::vector<Change>& changes,
                       const char* targetKey) {
  QJsonArray list;
  for (const Change& ch : changes)
    list.append(QJsonObject{{"parameter", ch.parameter->name},
                            {"radio", valueJson(c, *ch.parameter, ch.radio)},
                            {targetKey, valueJson(c, *ch.parameter, ch.target)}});
  return list;
}

QJsonArray stringsJson(const std::vector<std::string>& texts) {
  QJsonArray list;
  for (const std::string& t : texts) list.append(QString::fromStdString(t));
  return list;
}

std::string valueCell(const RadioConfig& c, const Parameter& p, int value) {
  const std::string text = ValueText(c, p, value);
  return std::to_string(value) + (text.empty() ? "" : " (" + text + ")");
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

std::string changesTable(const RadioConfig& c, const std::vector<Change>& changes,
                         const char* targetTitle) {
  std::string t = padded("parameter", 22) + padded("radio", 34) + targetTitle + "\n";
  for (const Change& ch : changes)
    t += padded(ch.parameter->name, 22) + padded(valueCell(c, *ch.parameter, ch.radio), 34) +
         valueCell(c, *ch.parameter, ch.target) + "\n";
  return t;
}

std::string list(const std::vector<std::string>& names) {
  std::string all;
  for (const std::string& n : names) all += (all.empty() ? "" : ", ") + n;
  return all;
}

bool showsParameters(Command command) {
  return command == Command::Read || command == Command::Apply || command == Command::Defaults;
}
}  // namespace

QString LineFormatText(int dataBits, uint8_t parity, int stopBits) {
  const char letter = parity == ODDPARITY ? 'O' : parity == EVENPARITY ? 'E' : 'N';
  return QString("%1-%2-%3").arg(dataBits).arg(letter).arg(stopBits);
}

QJsonObject ReportJson(const RadioReport& r, Command command) {
  QJsonObject o{{"port", r.port}, {"code", ExitCodeOf(r.outcome)}};
  if (!r.problems.empty()) o["problems"] = stringsJson(r.problems);
  if (r.found) {
    QJsonObject radio{{"rate", static_cast<qint64>(r.radio.rate)},
                      {"format", LineFormatText(r.radio.dataBits, r.radio.parity, 1)},
                      {"banner", banner(r)}};
    if (r.read) {
      radio["model"] = r.config.RadioModel;
      radio["family"] = r.config.RadioFamily;
      radio["serial_number"] = QString::fromStdString(r.config.SerialNumber);
    }
    o["radio"] = radio;
  }
  if (!r.read) return o;
  const RadioConfig& c = r.config;
  if (!r.savedAs.empty()) o["saved"] = QString::fromStdString(r.savedAs);
  if (showsParameters(command)) {
    QJsonObject parameters;
    for (const Parameter& p : Parameters())
      if (const std::optional<int> v = RadioValue(c, p)) parameters[p.name] = valueJson(c, p, *v);
    o["parameters"] = parameters;
  }
  if (command == Command::Diff || command == Command::Verify || command == Command::Apply ||
      command == Command::Defaults) {
    o["changes"] = changesJson(c, r.changes, "file");
    o["skipped"] = stringsJson(r.skipped);
  }
  if (command == Command::Apply || command == Command::Defaults) {
    o["written"] = stringsJson(r.written);
    o["stored"] = r.stored;
    o["store"] = QString::fromLatin1(StoreState(r));
    o["verified"] = r.verified;
    if (!r.mismatches.empty()) o["mismatches"] = changesJson(c, r.mismatches, "expected");
  }
  return o;
}

const char* StoreState(const RadioReport& r) {
  if (!r.stored) return "not sent";
  return r.verified ? "confirmed" : "sent, not confirmed";
}

std::string ReportTable(const RadioReport& r, Command command) {
  std::string t = r.port.toStdString();
  if (r.found) {
    t += "  " + std::to_string(r.radio.rate) + " bit/s " +
         LineFormatText(r.radio.dataBits, r.radio.parity, 1).toStdString();
    if (r.read)
      t += "  model " + std::to_string(r.config.RadioModel) + " family " +
           std::to_string(r.config.RadioFamily) + "  serial " + GroupInPairs(r.config.SerialNumber);
    t += "\n  banner: " + banner(r).toStdString();
  }
  t += "\n";
  for (const std::string& p : r.problems) t += "  ! " + p + "\n";
  if (!r.read) return t;
  const RadioConfig& c = r.config;
  switch (command) {
    case Command::Find: break;
    case Command::Diff:
    case Command::Verify:
      t += r.changes.empty() ? "no differences\n" : changesTable(c, r.changes, "file");
      break;
    case Command::Apply:
    case Command::Defaults:
      t += "written: " + (r.written.empty() ? std::string("nothing") : list(r.written)) + "\n";
      // The radio's answer to the store is not checked (radios differ): only the read-back
      // shows it alive with the new values. An interrupt, a lost radio or --no-verify leaves
      // the store unconfirmed.
      if (r.stored && !r.verified && r.mismatches.empty())
        t += "store sent, not confirmed: read the radio again to check it\n";
      if (r.verified) t += "verified: every parameter holds its value\n";
      if (!r.mismatches.empty()) t += changesTable(c, r.mismatches, "expected");
      break;
    case Command::Read:
      for (const Parameter& p : Parameters())
        if (const std::optional<int> v = RadioValue(c, p))
          t += padded(p.name, 22) + valueCell(c, p, *v) + "\n";
      break;
  }
  if (!r.skipped.empty()) t += "not on this radio, left out: " + list(r.skipped) + "\n";
  if (!r.savedAs.empty()) t += "saved: " + r.savedAs + "\n";
  return t;
}
