// SPDX-License-Identifier: Apache-2.0
#pragma once
// USB serial adapters as they come and go, from udev's own events rather than by polling the
// device list: a monitor on the "udev" source (events after udev's rules have run, so the
// node's properties and group are set) filtered to the tty subsystem, read through a
// QSocketNotifier. The monitor is enabled before the adapters already present are listed, so
// one plugged in between is not missed (seen twice, it is reported once).
//
// A freshly added node may still be root's for a moment before udev hands it to its group:
// an adapter is reported once its node opens for reading and writing, or, when it has not
// within the access wait, as unusable with the reason (the group to join).
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>

#include "UsbAdapter.h"
#include "WaitClock.h"

class QSocketNotifier;
struct udev;
struct udev_device;
struct udev_monitor;

class HotplugWatch : public QObject {
  Q_OBJECT

 public:
  // 0 when the node opens for reading and writing, otherwise the errno that says why not.
  using AccessCheck = std::function<int(const QString& devicePath)>;
  static constexpr std::chrono::milliseconds kAccessWait{3000};
  static constexpr std::chrono::milliseconds kAccessRetry{100};

  explicit HotplugWatch(QObject* parent = nullptr);
  ~HotplugWatch() override;

  // Starts watching, then reports the adapters already present (adapterAdded, before it
  // returns, for those whose node opens). False, with the reason, when udev cannot be used.
  bool start(QString& error);

  // For tests: how a node's access is checked, and how long a new node is waited for.
  void setAccessCheck(AccessCheck check) { accessCheck_ = std::move(check); }
  void setAccessWait(std::chrono::milliseconds wait) { accessWait_ = wait; }

 signals:
  void adapterAdded(const UsbAdapter& adapter);
  // Its node did not open within the access wait; `reason` says why, as an open would.
  void adapterUnusable(const UsbAdapter& adapter, const QString& reason);
  void adapterRemoved(const UsbAdapter& adapter);

 private:
  struct Known {
    UsbAdapter adapter;
    bool reported = false;  // adapterAdded or adapterUnusable was emitted
    WaitClock::time_point deadline;
  };

  void receiveEvents();
  void listPresent();
  void added(const UsbAdapter& adapter);
  void removed(const QString& devicePath);
  void retryAccess();
  bool settle(Known& known, bool timeUp);

  udev* udev_ = nullptr;
  udev_monitor* monitor_ = nullptr;
  QSocketNotifier* notifier_ = nullptr;
  QTimer retry_;
  AccessCheck accessCheck_;
  std::chrono::milliseconds accessWait_ = kAccessWait;
  std::map<QString, Known> known_;  // by node
};
