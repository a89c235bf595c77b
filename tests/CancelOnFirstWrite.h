// SPDX-License-Identifier: Apache-2.0
#pragma once
// A silent peer whose first received bytes stand for the moment the user cancels: `heard` runs
// once, while the exchange or wake-up that wrote them waits for a reply.
#include <atomic>
#include <functional>
#include <string>

#include "SimLink.h"

struct CancelOnFirstWrite : SimPeer {
  std::function<void()> heard;
  std::atomic<bool> fired{false};
  void receive(SimLink&, const std::string&, const LineSettings&) override {
    if (!fired.exchange(true)) heard();
  }
};
