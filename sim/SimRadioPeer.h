// SPDX-License-Identifier: Apache-2.0
#pragma once
// The simulated radio on the in-process wire (SimLink): what "COMn=sim:OPTIONS" in
// comports.ini is attached to. Calls from the port's thread, the user-interface thread and a
// test's thread are serialised by one mutex. Paced (the default), what the radio sends goes
// out at the line rate after its processing delay (LinePacer); unpaced it answers at once from
// inside receive(). Its bytes reach the port only while the port listens at the radio's own
// rate and format when they arrive, as bytes at other settings would be lost on a real line.
// While a test stream runs or paced bytes are on their way, a pacing thread of its own sends
// them as they fall due.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LinePacer.h"
#include "SimLink.h"
#include "SimRadio.h"

class SimRadioPeer : public SimPeer {
 public:
  explicit SimRadioPeer(const SimRadioOptions& options);
  ~SimRadioPeer() override;

  void receive(SimLink& link, const std::string& bytes, const LineSettings& at) override;
  void controlLines(SimLink& link, bool dtr, bool rts) override;
  void detach(SimLink& link) override;

  // Connects the radio to its link and shows its modem lines there. Done by the first call
  // from the link; a test that looks at the lines before writing calls it itself. The link
  // owns its peer, so it outlives this radio's use of it.
  void attach(SimLink& link);

  // Runs f on the radio under the lock (faults, the test-stream source, inspection), then
  // passes what it sent and its modem lines on to the link.
  void withRadio(const std::function<void(SimRadio&)>& f);

 private:
  void send(const std::string& bytes, const LineSettings& sentAt);
  void deliver(const std::string& bytes, const LineSettings& sentAt);
  void deliverDue();
  bool busy() const;
  void updateLines(bool force);
  void pacing();
  void pace();

  std::mutex mutex_;
  SimLink* link_ = nullptr;
  SimRadio radio_;
  bool paced_;
  LinePacer line_;
  ModemLines shown_;
  std::thread pacer_;
  bool pacing_ = false;
  bool ending_ = false;
  WaitCondition paceWait_;
};

// Plugs the simulated radio behind a "sim" port in or out (SimRadio::setPlugged); its lines
// follow at once. False when the port has no simulated radio yet: one is made when the port is
// first opened (start it plugged out with the "power=0" option).
bool SetSimRadioPower(const std::string& portName, bool on);

// The factory for SimLink::setPeerFactory: a radio built from "key=value,..." options, or
// nullptr (and a line on standard error) when the options are not understood.
std::shared_ptr<SimPeer> MakeSimRadio(const std::string& options);
