// SPDX-License-Identifier: Apache-2.0
// The hotplug watch against USB serial adapters that umockdev adds and removes: udev's events,
// properties and device nodes, without hardware or root. ctest runs these tests with
// umockdev's preload library (LD_PRELOAD, as umockdev-wrapper does).
#include <gtest/gtest.h>
#include <umockdev.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cerrno>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "CommPort.h"
#include "HotplugWatch.h"
#include "Station.h"
#include "TestDirectory.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class Testbed {
 public:
  Testbed() : bed_(umockdev_testbed_new()) {}
  ~Testbed() { g_object_unref(bed_); }

  // A USB serial adapter's tty with udev's properties; its node is made unless `node` is false.
  QString plugIn(const QString& tty, const QString& serial, const QString& location,
                 bool node = true) {
    QList<QByteArray> properties{"DEVNAME", "/dev/" + tty.toUtf8(), "ID_BUS", "usb",
                                 "ID_PATH", location.toUtf8()};
    if (!serial.isEmpty()) properties << "ID_SERIAL_SHORT" << serial.toUtf8();
    if (node) makeNode(tty);
    return add(tty, properties);
  }
  // An on-board port: a tty without a USB bus.
  QString onBoard(const QString& tty) {
    makeNode(tty);
    return add(tty, {"DEVNAME", "/dev/" + tty.toUtf8()});
  }
  void makeNode(const QString& tty) {
    const QString dev = QString::fromUtf8(umockdev_testbed_get_root_dir(bed_)) + "/dev";
    QDir().mkpath(dev);
    QFile(dev + "/" + tty).open(QIODevice::WriteOnly);
  }
  void unplug(const QString& syspath) {
    umockdev_testbed_uevent(bed_, syspath.toUtf8().constData(), "remove");
    umockdev_testbed_remove_device(bed_, syspath.toUtf8().constData());
  }
  void setSerialNumber(const QString& syspath, const QString& serial) {
    umockdev_testbed_set_property(bed_, syspath.toUtf8().constData(), "ID_SERIAL_SHORT",
                                  serial.toUtf8().constData());
  }
  void announceAgain(const QString& syspath) {
    umockdev_testbed_uevent(bed_, syspath.toUtf8().constData(), "add");
  }

 private:
  QString add(const QString& tty, QList<QByteArray> properties) {
    std::vector<gchar*> list;
    for (QByteArray& p : properties) list.push_back(p.data());
    list.push_back(nullptr);
    gchar* attributes[] = {const_cast<gchar*>("dev"), const_cast<gchar*>("188:0"), nullptr};
    gchar* path = umockdev_testbed_add_devicev(bed_, "tty", tty.toUtf8().constData(), nullptr,
                                               attributes, list.data());
    const QString syspath = QString::fromUtf8(path);
    g_free(path);
    return syspath;
  }
  UMockdevTestbed* bed_;
};

// The watch with what it reported, one line per signal.
class Watched {
 public:
  Watched() {
    QObject::connect(&watch, &HotplugWatch::adapterAdded, [this](const UsbAdapter& a) {
      events.push_back("added " + a.devicePath + " " + AdapterId(a));
    });
    QObject::connect(&watch, &HotplugWatch::adapterRemoved, [this](const UsbAdapter& a) {
      events.push_back("removed " + a.devicePath + " " + AdapterId(a));
    });
    QObject::connect(&watch, &HotplugWatch::adapterUnusable,
                     [this](const UsbAdapter& a, const QString& reason) {
                       events.push_back("unusable " + a.devicePath);
                       reasons.push_back(reason);
                     });
  }
  void start() {
    QString error;
    ASSERT_TRUE(watch.start(error)) << error.toStdString();
  }
  // Runs the event loop until `count` events were reported or `limit` passed.
  bool waitForEvents(qsizetype count, std::chrono::milliseconds limit = 3000ms) {
    const auto until = Clock::now() + limit;
    while (events.size() < count && Clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
    return events.size() >= count;
  }
  // Runs the event loop for a while, so that anything that would come has come.
  void settle(std::chrono::milliseconds time = 300ms) { waitForEvents(events.size() + 1000, time); }

  HotplugWatch watch;
  QStringList events, reasons;
};

class HotplugWatchTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(umockdev_in_mock_environment())
        << "run under umockdev-wrapper (LD_PRELOAD=libumockdev-preload.so.0), as ctest does";
  }
  Testbed bed;
};
}  // namespace

TEST_F(HotplugWatchTest, AdaptersPresentAndPluggedInLaterAreNamedBySerialNumberOrLocation) {
  const QString first = bed.plugIn("ttyUSB0", "A1B2C3", "pci-0000:00:14.0-usb-0:1:1.0");
  bed.onBoard("ttyS0");
  Watched w;
  w.start();
  EXPECT_EQ(w.events, QStringList({"added /dev/ttyUSB0 A1B2C3"})) << "listed by start()";

  const QString second = bed.plugIn("ttyUSB1", "", "pci-0000:00:14.0-usb-0:2:1.0");
  bed.onBoard("ttyS1");
  ASSERT_TRUE(w.waitForEvents(2));
  bed.unplug(first);
  ASSERT_TRUE(w.waitForEvents(3));
  const QString back = bed.plugIn("ttyUSB2", "A1B2C3", "pci-0000:00:14.0-usb-0:3:1.0");
  ASSERT_TRUE(w.waitForEvents(4));
  bed.announceAgain(back);  // one adapter reported twice (listed, then its event) counts once
  bed.unplug(second);
  ASSERT_TRUE(w.waitForEvents(5));
  // Another adapter at a node whose removal was never reported replaces the one there.
  bed.setSerialNumber(back, "F00D");
  bed.announceAgain(back);
  ASSERT_TRUE(w.waitForEvents(7));
  w.settle();
  EXPECT_EQ(w.events, QStringList({"added /dev/ttyUSB0 A1B2C3",
                                   "added /dev/ttyUSB1 pci-0000:00:14.0-usb-0:2:1.0",
                                   "removed /dev/ttyUSB0 A1B2C3", "added /dev/ttyUSB2 A1B2C3",
                                   "removed /dev/ttyUSB1 pci-0000:00:14.0-usb-0:2:1.0",
                                   "removed /dev/ttyUSB2 A1B2C3", "added /dev/ttyUSB2 F00D"}));
}

TEST_F(HotplugWatchTest, ANodeThatIsNotThereYetIsWaitedFor) {
  Watched w;
  w.start();
  bed.plugIn("ttyUSB0", "A1B2C3", "pci-0:1", false);
  w.settle(300ms);
  EXPECT_TRUE(w.events.isEmpty()) << "its node is not there yet";
  bed.makeNode("ttyUSB0");
  ASSERT_TRUE(w.waitForEvents(1));
  w.settle();
  EXPECT_EQ(w.events, QStringList({"added /dev/ttyUSB0 A1B2C3"}));
}

TEST_F(HotplugWatchTest, ANodeThatNeverOpensIsAPermissionProblemAfterTheWait) {
  Watched w;
  w.watch.setAccessCheck([](const QString&) { return EACCES; });  // root passes every check
  // The wait is long beside the 100 ms before the pull, so that a loaded machine's late
  // wake-ups cannot end it first.
  w.watch.setAccessWait(1500ms);
  w.start();
  const auto plugged = Clock::now();
  const QString denied = bed.plugIn("ttyUSB0", "A1B2C3", "pci-0:1");
  const QString pulled = bed.plugIn("ttyUSB1", "D4E5F6", "pci-0:2");
  w.settle(100ms);
  bed.unplug(pulled);  // gone while it was waited for: never reported
  ASSERT_TRUE(w.waitForEvents(1));
  EXPECT_GE(Clock::now() - plugged, 1500ms);
  bed.unplug(denied);
  ASSERT_TRUE(w.waitForEvents(2));
  w.settle();
  EXPECT_EQ(w.events, QStringList({"unusable /dev/ttyUSB0", "removed /dev/ttyUSB0 A1B2C3"}));
  ASSERT_EQ(w.reasons.size(), 1);
  EXPECT_TRUE(w.reasons[0].startsWith("Access is denied.")) << w.reasons[0].toStdString();
  EXPECT_TRUE(w.reasons[0].contains("sudo usermod -aG")) << w.reasons[0].toStdString();
}

// A station serves each adapter that appears on a slot of its own, named by its serial
// number; the adapter that comes back at another node finds its slot again.
TEST_F(HotplugWatchTest, AStationGivesAnAdapterASlotThatItFindsAgainAtAnotherNode) {
  writeRaw("comports.ini", "# no port of the map: adapters only\n");
  ReloadPortMap();
  writeRaw("unit.cfg", "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,0,0,0,0,0,0,62,0,1,0,-1,0,32,-1,");
  Station station;
  QStringList added;
  QObject::connect(&station, &Station::slotAdded, [&](int i) {
    const SlotView& v = station.slotViews()[static_cast<std::size_t>(i)];
    added << v.name + " " + v.port;
  });
  Station::Inputs inputs;
  inputs.profile = "unit.cfg";
  QString error;
  ASSERT_TRUE(station.start(inputs, error)) << error.toStdString();
  const auto runUntil = [](const std::function<bool()>& done) {
    const auto until = Clock::now() + 5s;
    while (!done() && Clock::now() < until) {
      QCoreApplication::processEvents();
      std::this_thread::sleep_for(5ms);
    }
    return done();
  };

  const QString first = bed.plugIn("ttyUSB0", "FT1234", "pci-0000:00:14.0-usb-0:1:1.0");
  ASSERT_TRUE(runUntil([&] { return added.size() == 1; }));
  EXPECT_EQ(added, QStringList{"FT1234 /dev/ttyUSB0"});
  bed.unplug(first);
  bed.plugIn("ttyUSB3", "FT1234", "pci-0000:00:14.0-usb-0:4:1.0");
  ASSERT_TRUE(runUntil([&] { return station.slotViews()[0].port == "/dev/ttyUSB3"; }));
  bed.plugIn("ttyUSB1", "", "pci-0000:00:14.0-usb-0:2:1.0");
  ASSERT_TRUE(runUntil([&] { return added.size() == 2; }));
  EXPECT_EQ(added.last(), "pci-0000:00:14.0-usb-0:2:1.0 /dev/ttyUSB1");

  station.stop();
  EXPECT_TRUE(runUntil([&] { return !station.running(); }));
}
