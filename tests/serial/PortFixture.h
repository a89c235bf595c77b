// SPDX-License-Identifier: Apache-2.0
#pragma once
// A fresh port map for each test: comports.ini in the test's directory names the ports, the
// simulated wires start clean, and the port is closed afterwards.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <fstream>
#include <functional>
#include <string>

#include "CommPort.h"
#include "MessageBox.h"
#include "SimLink.h"
#include "WaitUntil.h"

// A peer that records what it got and lets the test answer.
struct RecordingPeer : SimPeer {
  std::string received;
  std::mutex mutex;
  void receive(SimLink&, const std::string& bytes, const LineSettings&) override {
    std::lock_guard lock(mutex);
    received += bytes;
  }
  std::string got() {
    std::lock_guard lock(mutex);
    return received;
  }
};

struct PortFixture : testing::Test {
  void useComports(const std::string& text) {
    std::ofstream("comports.ini") << text;
    ReloadPortMap();
  }
  void SetUp() override {
    SimLink::resetAll();
    SimLink::setPeerFactory(nullptr);
    ResetReceiveBuffer();
    useComports("COM1=sim\n");
    link = SimLink::forPort("COM1");
    peer = std::make_shared<RecordingPeer>();
    link->setPeer(peer);
    // A connected, powered peer: with the default settings CTS off would hold every write and
    // DSR off would discard every byte received.
    link->setLines({true, true, false});
  }
  void TearDown() override {
    CloseCommPort();
    QCoreApplication::processEvents();
    SimLink::resetAll();
  }
  std::vector<QString> captions() const {
    std::vector<QString> c;
    for (const auto& m : MessageBoxScript::shown()) c.push_back(m.caption);
    return c;
  }
  std::shared_ptr<SimLink> link;
  std::shared_ptr<RecordingPeer> peer;
};

// Opens the port as COM1 the way the opening paths do: defaults, settings, receive thread.
inline bool OpenWithThread(CommPort& port, const char* name = "COM1") {
  if (!port.open(name)) return false;
  DefaultCommSettings(port.settings());
  port.setState(port.settings());
  port.resetReceiveBuffer();
  return port.startThread();
}

// The same on the current port.
inline bool OpenWithThread(const char* name = "COM1") {
  if (!OpenCommPort(name)) return false;
  DefaultCommSettings(CommSettings);
  SetCommState(CommSettings);
  ResetReceiveBuffer();
  return StartCommThread();
}
