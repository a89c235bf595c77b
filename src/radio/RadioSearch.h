// SPDX-License-Identifier: Apache-2.0
#pragma once
// Finding the radio on every port: the ports that open (the saved one first), the modem-line
// check, then each port's rate steps at one word length and, when no radio answered, at the
// other; every port at once or one after another. The start-up window and qlwizard-cli run
// this one sequence and follow it through the links.
#include <QString>
#include <functional>

#include "Discovery.h"

class CommPort;

struct SearchInputs {
  QString first;     // the saved port's digit ('1'..'9'), tried first; empty for none
  int dataBits = 8;  // the word length tried first
  bool allAtOnce = false;
  DiscoveryInputs discovery;
};

// The stages, each announced before it starts.
enum class SearchStage { PortList, ModemLines, Rates, OtherWordLength };

struct SearchLink {
  // A stage is about to start on these ports (empty before the port list); false stops the
  // search there. The caller may still set the inputs the stage reads: the saved rate, for one,
  // is known only once the port list has saved a factory setup.
  std::function<bool(SearchStage stage, const QString& ports)> starting =
      [](SearchStage, const QString&) { return true; };
  // The port list or the modem-line check has given its list (logged already).
  std::function<void()> listed = [] {};
};

enum class SearchEnd {
  Found,
  NoPortOpens,
  NoPortHasLines,
  NotFound,
  Cancelled,
  Stopped,
  ThreadFailed
};

// On Found the radio's port is open on `port` in configuration mode, as `found` says.
SearchEnd SearchPorts(CommPort& port, SearchInputs& inputs, const DiscoveryLink& link,
                      const SearchLink& search, FoundRadio& found);
