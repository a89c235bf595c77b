// SPDX-License-Identifier: Apache-2.0
#pragma once
// The parameter read-out: every query in order, decoded into the radio's configuration record.
// It knows no window: the radio, the PC port's lines, progress, cancel and the log are reached
// through a small link, so it runs the same against the port and against a scripted radio.
#include <functional>
#include <optional>
#include <string>

#include "Preferences.h"
#include "RadioConfig.h"
#include "ReadoutDecoding.h"
#include "RssiScale.h"

struct ReadoutLink {
  // Exchanges a query and returns the radio's value; empty when no complete reply came.
  std::function<std::string(const std::string& query)> send;
  // The command text and a CR, no reply awaited.
  std::function<void(const std::string& command)> writeRaw;
  // The same for the command that puts the radio back as it was: it goes out even after a
  // cancel.
  std::function<void(const std::string& command)> restoreRaw;
  std::function<void(int ms)> pause;
  // RTS on or off; the CTS line as the port reports it (nothing when it cannot tell).
  std::function<void(bool on)> setRts;
  std::function<std::optional<bool>()> cts;
  // The PC port takes the radio's character format.
  std::function<void(const SerialFormat& format)> useFormat;
  std::function<void(const std::string& line)> log;
  // One progress step after each group of queries; cancelled() is asked right after it.
  std::function<void()> step;
  std::function<bool()> cancelled;
};

struct ReadoutInputs {
  // The rate the radio answered at.
  int portRate = 9600;
  // Whether CTS is checked at the end (the standard radio; not IORadio or SEM).
  bool ctsCheck = true;
  // A copy of the preferences: the RSSI calibration of the model read.
  Preferences prefs = {};
};

struct ReadoutResult {
  enum class Outcome { Complete, Cancelled, Silent };
  Outcome outcome = Outcome::Complete;
  // The identification text ("zi?"), empty when not read.
  std::string identification;
  // The character format the PC port took on, when the radio reported one.
  std::optional<SerialFormat> format;
  // The model query was answered.
  bool identityKnown = false;
  // Queries the radio gave no value for ("Error" is a value: the radio has no such
  // parameter); the model query counts as one.
  int unread = 0;
  // The CTS check ran and CTS did not follow RTS.
  bool ctsChecked = false;
  bool ctsProblem = false;
  // The RSSI chart's scale for the model read (none when the identity queries were not
  // reached). The read-out leaves the chart alone: several radios may be read at once.
  std::optional<RssiChartScale> rssiScale;

  // Whether the radio was read well enough to work on: its identity and most parameters.
  bool usable() const;
};

// Consecutive queries without any reply after which the radio counts as gone silent.
inline constexpr int kSilentQueries = 3;
// More unread parameters than this (about half of those a radio is asked for) and the
// read-out is not usable.
inline constexpr int kUsableUnreadLimit = 12;

// Reads the radio on the open port into `config` (identity, confirmed and edited values); the
// radio stays in configuration mode.
ReadoutResult ReadParameters(RadioConfig& config, const ReadoutInputs& inputs,
                             const ReadoutLink& link);
