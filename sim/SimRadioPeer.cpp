// SPDX-License-Identifier: Apache-2.0
#include "SimRadioPeer.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr auto kPaceStep = std::chrono::milliseconds(20);
}

SimRadioPeer::SimRadioPeer(const SimRadioOptions& options)
    : radio_(options,
             [this](const std::string& bytes, const LineSettings& at) { send(bytes, at); }),
      paced_(options.paced),
      line_(std::chrono::milliseconds(options.delayMs)) {}

SimRadioPeer::~SimRadioPeer() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  paceWait_.notifyAll();
  if (pacer_.joinable()) pacer_.join();
}

void SimRadioPeer::receive(SimLink& link, const std::string& bytes, const LineSettings& at) {
  std::lock_guard lock(mutex_);
  if (!link_) link_ = &link;
  if (paced_) line_.received(bytes.size(), at, SimRadio::Clock::now());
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
  pacing();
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

// With the lock held: whether a stream runs or paced bytes are still on their way.
bool SimRadioPeer::busy() const { return radio_.streaming() || !line_.idle(); }

// Called with the lock held: starts the pacing thread when a stream has begun or bytes wait.
// A thread that ended has cleared `pacing_` as its last step under the lock, so joining it
// cannot block.
void SimRadioPeer::pacing() {
  if (ending_ || !busy()) return;
  if (pacing_) return paceWait_.notifyAll();  // a new byte may be due before its wait ends
  if (pacer_.joinable()) pacer_.join();
  pacing_ = true;
  pacer_ = StartClockThread([this] { pace(); });
}

void SimRadioPeer::pace() {
  std::unique_lock lock(mutex_);
  while (!ending_ && busy()) {
    auto wake = SimRadio::Clock::now() + kPaceStep;
    if (auto due = line_.nextDue()) wake = std::min(wake, *due);
    paceWait_.waitUntil(lock, wake);
    if (ending_) break;
    if (radio_.streaming()) radio_.pump(SimRadio::Clock::now());
    deliverDue();
    updateLines(false);
  }
  pacing_ = false;
}

// Called by the radio with the lock held.
void SimRadioPeer::send(const std::string& bytes, const LineSettings& sentAt) {
  if (!paced_) return deliver(bytes, sentAt);
  line_.send(bytes, sentAt, SimRadio::Clock::now());
}

void SimRadioPeer::deliverDue() {
  for (const LinePacer::Chunk& c : line_.due(SimRadio::Clock::now())) deliver(c.bytes, c.sentAt);
}

// With the lock held. The link never calls its peer while holding its own lock, so taking it
// here cannot deadlock. The port must listen at the radio's settings when the bytes arrive;
// what was still on its way when the radio lost power or its cable is lost with it.
void SimRadioPeer::deliver(const std::string& bytes, const LineSettings& sentAt) {
  if (link_ && radio_.plugged() && RadioUnderstands(sentAt, link_->settings())) link_->send(bytes);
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
