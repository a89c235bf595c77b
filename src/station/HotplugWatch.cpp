// SPDX-License-Identifier: Apache-2.0
#include "HotplugWatch.h"

#include <grp.h>
#include <libudev.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <optional>

#include "PortDevice.h"

namespace {

int nodeAccess(const QString& devicePath) {
  // access() checks with the process's real ids. errno is read straight after the failing call,
  // before anything can overwrite it.
  return ::access(QFile::encodeName(devicePath).constData(), R_OK | W_OK) == 0 ? 0 : errno;
}

// Returns the name of the node's group, or the group's number when the system has no name for it.
// It returns an empty string when stat fails, such as when the node has already gone.
QString groupOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  if (const group* g = ::getgrgid(st.st_gid)) return QString::fromLocal8Bit(g->gr_name);
  return QString::number(st.st_gid);
}

// Permission errors name the group to join, and a missing node is reported as not found. Any other
// errno gives the system's own text.
QString unusableReason(const QString& path, int error) {
  if (error == EACCES || error == EPERM)
    return OpenFailureText(OpenFailure::AccessDenied, path, groupOf(path));
  if (error == ENOENT) return OpenFailureText(OpenFailure::NotFound, path, {});
  return QString::fromLocal8Bit(std::strerror(error));
}

// A property the device lacks reads as an empty string.
QString property(udev_device* device, const char* key) {
  const char* value = udev_device_get_property_value(device, key);
  return value ? QString::fromUtf8(value) : QString();
}

// A tty of a USB adapter (ttyUSB, ttyACM); consoles and on-board ports have no USB bus.
std::optional<UsbAdapter> adapterOf(udev_device* device) {
  const char* node = udev_device_get_devnode(device);
  // Devices without a node, or whose ID_BUS is not "usb", give no adapter and are ignored by both
  // listing and events.
  if (!node || property(device, "ID_BUS") != "usb") return std::nullopt;
  return UsbAdapter{QString::fromUtf8(node), property(device, "ID_SERIAL_SHORT"),
                    property(device, "ID_USB_INTERFACE_NUM"), property(device, "ID_PATH")};
}

}  // namespace

HotplugWatch::HotplugWatch(QObject* parent) : QObject(parent), accessCheck_(nodeAccess) {
  // retry_ runs only while some added node is still waiting for access.
  retry_.setInterval(kAccessRetry);
  connect(&retry_, &QTimer::timeout, this, &HotplugWatch::retryAccess);
}

HotplugWatch::~HotplugWatch() {
  delete notifier_;  // before the monitor's socket is closed under it
  if (monitor_) udev_monitor_unref(monitor_);
  if (udev_) udev_unref(udev_);
}

bool HotplugWatch::start(QString& error) {
  // A second call after success does nothing. After a failure, the udev context is kept and only a
  // new monitor is tried.
  if (monitor_) return true;
  if (!udev_) udev_ = udev_new();
  if (udev_) monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "tty", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0) {
    error = QString("USB adapters cannot be watched: udev's events are not available (%1)")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
    // The failed monitor is released, so the next start() builds a fresh one. No notifier exists
    // yet to remove.
    if (monitor_) udev_monitor_unref(monitor_);
    monitor_ = nullptr;
    return false;
  }
  // The notifier is made only once the monitor receives. It has no parent, so the destructor
  // deletes it.
  notifier_ = new QSocketNotifier(udev_monitor_get_fd(monitor_), QSocketNotifier::Read);
  connect(notifier_, &QSocketNotifier::activated, this, &HotplugWatch::receiveEvents);
  // Listing runs after receiving is enabled, so an adapter plugged in meanwhile may arrive both
  // here and as an event. added() drops the second arrival.
  listPresent();
  return true;
}

void HotplugWatch::listPresent() {
  // Every tty device present now goes through added() as if udev had just reported it. A failed
  // enumeration lists nothing.
  udev_enumerate* list = udev_enumerate_new(udev_);
  if (!list) return;
  udev_enumerate_add_match_subsystem(list, "tty");
  udev_enumerate_scan_devices(list);
  udev_list_entry* entry = nullptr;
  udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(list)) {
    udev_device* device = udev_device_new_from_syspath(udev_, udev_list_entry_get_name(entry));
    if (!device) continue;
    if (const auto adapter = adapterOf(device)) added(*adapter);
    udev_device_unref(device);
  }
  udev_enumerate_unref(list);
}

void HotplugWatch::receiveEvents() {
  // Events are read until the monitor returns none, so one notifier activation handles every
  // queued event.
  while (udev_device* device = udev_monitor_receive_device(monitor_)) {
    const QString action = QString::fromUtf8(udev_device_get_action(device));
    const char* node = udev_device_get_devnode(device);
    if (action == "add") {
      if (const auto adapter = adapterOf(device)) added(*adapter);
    } else if (action == "remove" && node) {
      removed(QString::fromUtf8(node));
    }
    udev_device_unref(device);
  }
}

void HotplugWatch::added(const UsbAdapter& adapter) {
  const auto seen = known_.find(adapter.devicePath);
  // The same node reported again is either a duplicate of the same adapter or a different adapter,
  // told apart by AdapterId.
  if (seen != known_.end()) {
    // Listed and then reported by the monitor as well.
    if (AdapterId(seen->second.adapter) == AdapterId(adapter)) return;
    removed(adapter.devicePath);  // its removal was missed: another adapter has the node now
  }
  Known& known = known_[adapter.devicePath];
  known.adapter = adapter;
  // The wait starts now. With the default 3000 ms wait and a 100 ms retry, a node that stays
  // closed is checked about 30 times before it is reported as unusable.
  known.deadline = WaitClock::now() + accessWait_;
  // The node is settled at once if it already opens. Otherwise the timer keeps checking it until
  // its deadline.
  if (!settle(known, false)) retry_.start();
}

void HotplugWatch::removed(const QString& devicePath) {
  const auto seen = known_.find(devicePath);
  if (seen == known_.end()) return;
  // The entry is copied before erasing, because the signal's receivers get the adapter. An adapter
  // never reported is dropped without any signal.
  const Known known = seen->second;
  known_.erase(seen);
  if (known.reported) emit adapterRemoved(known.adapter);
}

void HotplugWatch::retryAccess() {
  // Looked up one by one: a receiver of what settle() emits may let events run meanwhile.
  QStringList waited;
  for (const auto& [node, known] : known_)
    if (!known.reported) waited << node;
  const auto now = WaitClock::now();
  bool waiting = false;
  for (const QString& node : waited) {
    const auto known = known_.find(node);
    if (known != known_.end() && !known->second.reported &&
        !settle(known->second, now >= known->second.deadline))
      waiting = true;
  }
  // The timer stops only when no checked adapter is still waiting, each one having been reported
  // or removed.
  if (!waiting) retry_.stop();
}

// Reports the adapter once its node opens, or as unusable when the wait is over; false while
// it is still waited for.
bool HotplugWatch::settle(Known& known, bool timeUp) {
  const int error = accessCheck_(known.adapter.devicePath);
  // A node that does not open yet stays waiting until its deadline has passed.
  if (error != 0 && !timeUp) return false;
  // reported is set before emitting, so a retryAccess run from inside a receiver skips this entry.
  known.reported = true;
  const UsbAdapter adapter = known.adapter;  // the entry may go while receivers run
  if (error == 0)
    emit adapterAdded(adapter);
  else
    emit adapterUnusable(adapter, unusableReason(adapter.devicePath, error));
  return true;
}
