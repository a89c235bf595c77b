// SPDX-License-Identifier: Apache-2.0
#pragma once
// qlwizard-cli run as a child process in the test's current directory, and its JSON lines.
// Tests that use it define CLI_PATH.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <csignal>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

struct CliRun {
  int code = -1;  // -1: it did not end by itself
  QString out;
  QString err;
};

// The tool run on virtual time while one lives (QLWIZARD_VIRTUAL_TIME=1, which it takes only
// when every port of the map is simulated): the protocol's pauses and the simulated radios'
// delays take no wall time and keep their order however loaded the machine is.
struct ScopedVirtualTime {
  ScopedVirtualTime() { qputenv("QLWIZARD_VIRTUAL_TIME", "1"); }
  ~ScopedVirtualTime() { qunsetenv("QLWIZARD_VIRTUAL_TIME"); }
  ScopedVirtualTime(const ScopedVirtualTime&) = delete;
  ScopedVirtualTime& operator=(const ScopedVirtualTime&) = delete;
};

// Tests whose radios are all simulated.
struct CliOnVirtualTime : testing::Test {
  std::optional<ScopedVirtualTime> time{std::in_place};
};

inline CliRun RunCli(const QStringList& args, const QString& program = CLI_PATH,
                     const QStringList& before = {}) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(before + args);
  p.start();
  CliRun run;
  if (p.waitForFinished(280000) && p.exitStatus() == QProcess::NormalExit) run.code = p.exitCode();
  run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  run.err = QString::fromLocal8Bit(p.readAllStandardError());
  return run;
}

// Signals the child alone. A child that has already ended has no id (0), and kill(0, ...) would
// signal the whole process group: the test runner and the other tests' programs.
inline bool SignalChild(const QProcess& p, int signal) {
  const auto pid = static_cast<pid_t>(p.processId());
  return pid > 0 && ::kill(pid, signal) == 0;
}

// One object per non-empty line; a line that is not a JSON object fails the test.
inline std::vector<QJsonObject> JsonLines(const QString& out) {
  std::vector<QJsonObject> objects;
  for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
    EXPECT_TRUE(doc.isObject()) << line.toStdString();
    objects.push_back(doc.object());
  }
  return objects;
}

inline QStringList Strings(const QJsonValue& array) {
  QStringList list;
  for (const QJsonValue& v : array.toArray()) list << v.toString();
  return list;
}

inline int ParameterValue(const QJsonObject& radio, const char* name) {
  return radio["parameters"].toObject()[name].toObject()["value"].toInt(-1);
}

inline void WritePortMap(const std::string& text) { std::ofstream("comports.ini") << text; }

// The settings text with the value at `place` (0-based) replaced.
inline std::string WithValue(const std::string& text, int place, int value) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c != ',') {
      field += c;
      continue;
    }
    fields.push_back(field);
    field.clear();
  }
  fields.at(static_cast<std::size_t>(place)) = std::to_string(value);
  std::string joined;
  for (const std::string& f : fields) joined += f + ",";
  return joined;
}

// Places in a settings text.
inline constexpr int kNetworkNumberPlace = 2, kTransmitDelayPlace = 10, kHopDurationPlace = 13,
                     kPowerPlace = 14, kNetworkKeyPlace = 17, kEscapeSeqPlace = 23;
