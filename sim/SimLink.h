// SPDX-License-Identifier: Apache-2.0
#pragma once
// The wire between the program's simulated serial port and a simulated peer (the simulated
// radio, or a scripted peer in a test). One link per port name lives for the whole process, so
// a peer keeps its state across openings of its port, as a real radio does.
//
// The program side is driven by the port layer; the peer side and the fault switches may be
// used from any thread. Everything the program writes is recorded with its time and the line
// settings in force, so tests can assert on the exact wire traffic.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "LineEvents.h"
#include "LineSettings.h"
#include "WaitClock.h"

class SimLink;

class SimPeer {
 public:
  virtual ~SimPeer() = default;
  // Bytes the program wrote, with the line settings of the port at that moment. Called on the
  // port's thread without the link's lock held; the peer may answer with link.send() at once.
  virtual void receive(SimLink& link, const std::string& bytes, const LineSettings& at) = 0;
  // DTR or RTS changed, or the port was opened (both as driven then).
  virtual void controlLines(SimLink& /*link*/, bool /*dtr*/, bool /*rts*/) {}
  // The link is going away or takes another peer: a peer that sends by itself stops using it.
  // Called without the link's lock held.
  virtual void detach(SimLink& /*link*/) {}
};

class SimLink {
 public:
  using Clock = WaitClock;
  struct Written {
    Clock::time_point at;
    std::string bytes;
    LineSettings settings;
  };
  using PeerFactory = std::function<std::shared_ptr<SimPeer>(const std::string& options)>;

  // The link of a port name, created on first use.
  static std::shared_ptr<SimLink> forPort(const std::string& portName);
  ~SimLink();
  // Forgets every link (tests start from a clean wire).
  static void resetAll();
  // Makes the peer for a "sim:OPTIONS" port the first time it is opened.
  static void setPeerFactory(PeerFactory factory);
  static std::shared_ptr<SimPeer> makePeer(const std::string& options);

  void setPeer(std::shared_ptr<SimPeer> peer);
  std::shared_ptr<SimPeer> peer() const;

  // --- peer side ---
  void send(const std::string& bytes);  // bytes towards the program
  void setLines(const ModemLines& lines);
  void setCts(bool on);
  void setDsr(bool on);
  void setDcd(bool on);
  void raiseLineErrors(uint32_t ceFlags);
  void hangUp();                                    // the adapter is pulled: the port fails
  void stallWrites(bool stalled);                   // written bytes wait (flow control held off)
  void failSettings(const std::string& errorText);  // settings are refused while non-empty
  void setBusy(bool busy);                          // another program holds the port
  // The port's line watcher cannot be started (the system is out of threads) while set.
  void failLineWatcher(bool fail);
  bool lineWatcherFails() const;

  // Recorded traffic.
  std::vector<Written> written() const;
  // How many bytes the peer has sent towards the program (counted while the port is closed too).
  uint64_t sentBytes() const;
  std::string writtenText() const;
  void clearWritten();

  // --- program side (the simulated port device) ---
  bool open(std::string& error);
  void close();
  bool isOpen() const;
  bool configure(const LineSettings& settings, std::string& error);
  LineSettings settings() const;
  void driveControlLines(bool dtr, bool rts);
  bool dtr() const;
  bool rts() const;
  ModemLines lines() const;
  // The lines and how often each has changed since the link was made, read together.
  void readLineState(ModemLines& lines, LineCounts& changes) const;
  // Takes everything the peer has sent so far.
  std::string takeInput();
  uint32_t takeLineErrors();
  bool hungUp() const;
  // Starts a write; done(true) is called when the bytes have reached the peer (at once unless
  // writes are stalled). Returns false when the port is not open.
  bool write(const std::string& bytes, std::function<void()> done);
  void cancelWrites();
  // Called (from any thread) whenever input, lines, errors or the hang-up state change, once
  // for every change of a line, so a pulse is never merged away.
  void setNotifier(std::function<void()> notifier);

 private:
  void notify();
  void deliver(const std::string& bytes, const LineSettings& at);

  mutable std::mutex mutex_;
  std::shared_ptr<SimPeer> peer_;
  std::function<void()> notifier_;
  bool open_ = false;
  bool busy_ = false;
  bool watcherFails_ = false;
  bool hungUp_ = false;
  bool stalled_ = false;
  bool dtr_ = false;
  bool rts_ = false;
  std::string failSettings_;
  LineSettings settings_;
  ModemLines lines_;
  LineCounts lineChanges_;
  uint32_t errors_ = 0;
  std::string input_;
  uint64_t sentBytes_ = 0;
  std::vector<std::pair<std::string, std::function<void()>>> stalledWrites_;
  std::vector<Written> written_;
};
