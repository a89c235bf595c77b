// SPDX-License-Identifier: Apache-2.0
#pragma once
// The radio's configuration-mode protocol on an open port: waking the radio, exchanging one
// command at a time, and the raw writes that leave configuration mode. Each function works on
// the port it is given, with the exchange settings it is given.
#include <functional>
#include <string>

#include "EscapeText.h"
#include "Preferences.h"

class CommPort;

inline constexpr int kCommandAttempts = 3;

enum class WakeProfile { Scan, Dialog };

// How the radio is talked to, from the preferences: the variant decides the wake-up and the
// separator after the echo. A reply ends after 150 ms of silence, or with fastReplies as soon as
// its echo and the value's CR are in (the prompt that follows later is skipped as stray input);
// a reply that does not complete still ends after the silence. errorLevel above 10 logs every
// reply, above 100 every wake-up reply. Handed to the procedures with the port, so worker
// threads never read the preferences.
struct ExchangeSettings {
  RadioVariant variant = RadioVariant::Standard;
  bool fastReplies = false;
  int errorLevel = 0;
};
ExchangeSettings ExchangeSettingsOf(const Preferences& prefs);
// Of Prefs: taken on the user-interface thread, or before worker threads start.
ExchangeSettings PreferredExchange();

// Wakes the radio into configuration mode; returns everything that arrived. A reply that
// contains "Error" shows a radio in configuration mode at the port's line settings. The
// pauses end early, with nothing returned, when `cancelled` or the port's cancel says so, and
// nothing more is written then. The wake-up applies the port's working settings
// (CommPort::settings()).
std::string WakeRadio(CommPort& port, WakeProfile profile, const ExchangeSettings& exchange,
                      const std::function<bool()>& cancelled = {});
// The log line that says how the replies of an operation end.
void LogReplyMode(const ExchangeSettings& exchange);

// Writes the command and a CR and returns the value of the first complete reply, or the empty
// text when none of the attempts brought one. Once `cancelled` or the port's cancel says so,
// nothing more is written: a cancelled exchange ends with the empty text. `wentOut`, when given,
// tells whether the command reached the port whole (its CR written) at least once.
std::string SendCommand(CommPort& port, const std::string& command,
                        const ExchangeSettings& exchange, int attempts = kCommandAttempts,
                        const std::function<bool()>& cancelled = {}, bool* wentOut = nullptr);

// Each of these refuses (empty text, false) while another exchange waits for its reply.

// The command text, then one CR byte, without waiting for a reply.
bool WriteRawCommand(CommPort& port, const std::string& command);
// The same for a command that puts back what the caller changed on the radio: a cancel does
// not cut its write short (it is bounded by the write's own time limit).
bool WriteRestoreCommand(CommPort& port, const std::string& command);
// ESC alone, which leaves configuration mode without a CR.
bool WriteEscapeByte(CommPort& port);
