// SPDX-License-Identifier: Apache-2.0
#include "SimLink.h"

#include <map>
#include <utility>

namespace {
// One lock guards all three registry globals below.
std::mutex registryMutex;
// The map holds a reference to each link, so a link and its peer outlive every caller's copy until
// resetAll.
std::map<std::string, std::shared_ptr<SimLink>> links;
SimLink::PeerFactory peerFactory;
}  // namespace

std::shared_ptr<SimLink> SimLink::forPort(const std::string& portName) {
  std::lock_guard lock(registryMutex);
  // operator[] inserts an empty pointer for a new name, filled on the next line; later calls with
  // the same name return the same link.
  auto& link = links[portName];
  if (!link) link = std::make_shared<SimLink>();
  return link;
}

// Links still held elsewhere live on; only the registry forgets them.
void SimLink::resetAll() {
  std::lock_guard lock(registryMutex);
  links.clear();
}

void SimLink::setPeerFactory(PeerFactory factory) {
  std::lock_guard lock(registryMutex);
  peerFactory = std::move(factory);
}

std::shared_ptr<SimPeer> SimLink::makePeer(const std::string& options) {
  PeerFactory factory;
  {
    std::lock_guard lock(registryMutex);
    // The factory is copied under the lock and called outside it, so a factory may call forPort
    // without deadlocking; with no factory set the result is null.
    factory = peerFactory;
  }
  return factory ? factory(options) : nullptr;
}

SimLink::~SimLink() {
  if (peer_) peer_->detach(*this);
}

void SimLink::setPeer(std::shared_ptr<SimPeer> peer) {
  // The new peer is swapped in under the lock, leaving the previous one in `old`; it is detached
  // outside the lock, and re-setting the same peer detaches nothing.
  std::shared_ptr<SimPeer> old = peer;
  {
    std::lock_guard lock(mutex_);
    std::swap(old, peer_);
  }
  if (old && old != peer) old->detach(*this);
}

std::shared_ptr<SimPeer> SimLink::peer() const {
  std::lock_guard lock(mutex_);
  return peer_;
}

void SimLink::send(const std::string& bytes) {
  {
    std::lock_guard lock(mutex_);
    // Counted before the open check, so bytes sent while the port is closed or hung up are counted
    // but lost, and no notification follows.
    sentBytes_ += bytes.size();
    if (!open_ || hungUp_) return;  // nobody listens: the bytes are lost on the line
    input_ += bytes;
  }
  notify();
}

void SimLink::setLines(const ModemLines& lines) {
  {
    std::lock_guard lock(mutex_);
    // Each line that differs adds one to its count; setting unchanged lines counts nothing but
    // still notifies.
    lineChanges_.cts += lines.cts != lines_.cts;
    lineChanges_.dsr += lines.dsr != lines_.dsr;
    lineChanges_.dcd += lines.dcd != lines_.dcd;
    lines_ = lines;
  }
  notify();
}

void SimLink::setCts(bool on) {
  ModemLines l = lines();
  l.cts = on;
  setLines(l);
}

void SimLink::setDsr(bool on) {
  ModemLines l = lines();
  l.dsr = on;
  setLines(l);
}

void SimLink::setDcd(bool on) {
  ModemLines l = lines();
  l.dcd = on;
  setLines(l);
}

void SimLink::raiseLineErrors(uint32_t ceFlags) {
  {
    std::lock_guard lock(mutex_);
    // Flags accumulate by OR until takeLineErrors reads and clears them.
    errors_ |= ceFlags;
  }
  notify();
}

void SimLink::hangUp() {
  {
    std::lock_guard lock(mutex_);
    hungUp_ = true;
  }
  notify();
}

void SimLink::stallWrites(bool stalled) {
  std::vector<std::pair<std::string, std::function<void()>>> release;
  LineSettings at;
  {
    std::lock_guard lock(mutex_);
    stalled_ = stalled;
    // Held writes are taken out under the lock and delivered outside it in their order, with the
    // settings in force at release rather than at write time.
    if (!stalled) release.swap(stalledWrites_);
    at = settings_;
  }
  for (auto& [bytes, done] : release) {
    deliver(bytes, at);
    if (done) done();
  }
}

void SimLink::failLineWatcher(bool fail) {
  const std::lock_guard lock(mutex_);
  watcherFails_ = fail;
}

bool SimLink::lineWatcherFails() const {
  const std::lock_guard lock(mutex_);
  return watcherFails_;
}

void SimLink::failSettings(const std::string& errorText) {
  std::lock_guard lock(mutex_);
  failSettings_ = errorText;
}

void SimLink::setBusy(bool busy) {
  std::lock_guard lock(mutex_);
  busy_ = busy;
}

std::vector<SimLink::Written> SimLink::written() const {
  std::lock_guard lock(mutex_);
  return written_;
}

uint64_t SimLink::sentBytes() const {
  std::lock_guard lock(mutex_);
  return sentBytes_;
}

std::string SimLink::writtenText() const {
  std::lock_guard lock(mutex_);
  std::string text;
  for (const auto& w : written_) text += w.bytes;
  return text;
}

void SimLink::clearWritten() {
  std::lock_guard lock(mutex_);
  written_.clear();
}

bool SimLink::open(std::string& error) {
  std::lock_guard lock(mutex_);
  // Opening refuses while busy or already open; on success it clears the hang-up, old input and
  // errors but keeps lines, recorded traffic and the peer.
  if (busy_ || open_) {
    error = "Access is denied.";
    return false;
  }
  open_ = true;
  hungUp_ = false;
  input_.clear();
  errors_ = 0;
  return true;
}

void SimLink::close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  input_.clear();
  // Stalled writes are dropped without calling their done callbacks.
  stalledWrites_.clear();
  notifier_ = nullptr;
}

bool SimLink::isOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

bool SimLink::configure(const LineSettings& settings, std::string& error) {
  std::lock_guard lock(mutex_);
  // While a failure text is set, settings are refused and the previous ones stay.
  if (!failSettings_.empty()) {
    error = failSettings_;
    return false;
  }
  settings_ = settings;
  return true;
}

LineSettings SimLink::settings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

void SimLink::driveControlLines(bool dtr, bool rts) {
  std::shared_ptr<SimPeer> peer;
  {
    std::lock_guard lock(mutex_);
    dtr_ = dtr;
    rts_ = rts;
    peer = peer_;
  }
  // The peer is told outside the lock so it may call back into the link.
  if (peer) peer->controlLines(*this, dtr, rts);
}

bool SimLink::dtr() const {
  std::lock_guard lock(mutex_);
  return dtr_;
}

bool SimLink::rts() const {
  std::lock_guard lock(mutex_);
  return rts_;
}

ModemLines SimLink::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void SimLink::readLineState(ModemLines& lines, LineCounts& changes) const {
  std::lock_guard lock(mutex_);
  lines = lines_;
  changes = lineChanges_;
}

std::string SimLink::takeInput() {
  std::lock_guard lock(mutex_);
  std::string taken;
  taken.swap(input_);
  return taken;
}

uint32_t SimLink::takeLineErrors() {
  std::lock_guard lock(mutex_);
  uint32_t e = errors_;
  errors_ = 0;
  return e;
}

bool SimLink::hungUp() const {
  std::lock_guard lock(mutex_);
  return hungUp_;
}

bool SimLink::write(const std::string& bytes, std::function<void()> done) {
  LineSettings at;
  {
    std::lock_guard lock(mutex_);
    // A closed or hung-up port refuses the write; a stalled one queues it and returns true,
    // deferring done until stallWrites(false).
    if (!open_ || hungUp_) return false;
    if (stalled_) {
      stalledWrites_.emplace_back(bytes, std::move(done));
      return true;
    }
    at = settings_;
  }
  // Unstalled delivery is synchronous: the peer's receive, and any reply it sends, completes
  // before write returns.
  deliver(bytes, at);
  if (done) done();
  return true;
}

void SimLink::cancelWrites() {
  std::lock_guard lock(mutex_);
  stalledWrites_.clear();
}

void SimLink::setNotifier(std::function<void()> notifier) {
  std::lock_guard lock(mutex_);
  notifier_ = std::move(notifier);
}

void SimLink::notify() {
  std::function<void()> n;
  {
    std::lock_guard lock(mutex_);
    n = notifier_;
  }
  if (n) n();
}

void SimLink::deliver(const std::string& bytes, const LineSettings& at) {
  std::shared_ptr<SimPeer> peer;
  {
    std::lock_guard lock(mutex_);
    // The time recorded is delivery time, so stalled writes carry the moment they were released.
    written_.push_back({Clock::now(), bytes, at});
    peer = peer_;
  }
  if (peer) peer->receive(*this, bytes, at);
}
