#include "SimRadioPeer.h"

#include <cstdio>

namespace {
constexpr auto kPaceStep = std::chrono::milliseconds(20);
}

SimRadioPeer::SimRadioPeer(const SimRadioOptions& options)
    : radio_(options,
             [this](const std::string& bytes, const LineSettings& at) { send(bytes, at); }) {}

SimRadioPeer::~SimRadioPeer() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  paceWait_.notify_all();
  if (pacer_.joinable()) pacer_.join();
}

void SimRadioPeer::receive(SimLink& link, const std::string& bytes, const LineSettings& at) {
  std::lock_guard lock(mutex_);
  if (!link_) link_ = &link;
  radio_.receive(bytes, at);
  updateLines(false);
  pacing();
}

void SimRadioPeer::controlLines(SimLink& link, bool dtr, bool rts) {
  std::lock_guard lock(mutex_);
  const bool first = !link_;
  link_ = &link;
  radio_.controlLines(dtr, rts);
  updateLines(first);
}

void SimRadioPeer::detach(SimLink& link) {
  std::lock_guard lock(mutex_);
  if (link_ == &link) link_ = nullptr;
}

void SimRadioPeer::attach(SimLink& link) {
  std::lock_guard lock(mutex_);
  link_ = &link;
  updateLines(true);
}

void SimRadioPeer::withRadio(const std::function<void(SimRadio&)>& f) {
  std::lock_guard lock(mutex_);
  f(radio_);
  updateLines(false);
  pacing();
}

// Called with the lock held: starts the pacing thread when a stream has begun. A thread that
// ended has cleared `pacing_` as its last step under the lock, so joining it cannot block.
void SimRadioPeer::pacing() {
  if (pacing_ || ending_ || !radio_.streaming()) return;
  if (pacer_.joinable()) pacer_.join();
  pacing_ = true;
  pacer_ = std::thread([this] { pace(); });
}

void SimRadioPeer::pace() {
  std::unique_lock lock(mutex_);
  while (!ending_ && radio_.streaming()) {
    paceWait_.wait_for(lock, kPaceStep);
    if (ending_) break;
    radio_.pump(SimRadio::Clock::now());
    updateLines(false);
  }
  pacing_ = false;
}

// Called by the radio with the lock held. The link never calls its peer while holding its own
// lock, so taking it here cannot deadlock.
void SimRadioPeer::send(const std::string& bytes, const LineSettings& sentAt) {
  if (link_ && RadioUnderstands(sentAt, link_->settings())) link_->send(bytes);
}

void SimRadioPeer::updateLines(bool force) {
  const ModemLines lines = radio_.lines();
  if (!link_ || (!force && lines == shown_)) return;
  shown_ = lines;
  link_->setLines(lines);
}

bool SetSimRadioPower(const std::string& portName, bool on) {
  const auto radio = std::dynamic_pointer_cast<SimRadioPeer>(SimLink::forPort(portName)->peer());
  if (!radio) return false;
  radio->withRadio([on](SimRadio& r) { r.setPlugged(on); });
  return true;
}

std::shared_ptr<SimPeer> MakeSimRadio(const std::string& options) {
  SimRadioOptions parsed;
  std::string error;
  if (!ParseSimRadioOptions(options, parsed, error)) {
    std::fprintf(stderr, "sim: %s\n", error.c_str());
    return nullptr;
  }
  return std::make_shared<SimRadioPeer>(parsed);
}
