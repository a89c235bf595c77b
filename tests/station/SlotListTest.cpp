// SPDX-License-Identifier: Apache-2.0
// The slot list: ports of the map, adapters as they come and go, and the names they keep.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "SlotList.h"

namespace {
// The parameters run node, serial, location, port, while the brace order is node, serial, port,
// location; port defaults to empty.
UsbAdapter Adapter(const QString& node, const QString& serial, const QString& location,
                   const QString& port = {}) {
  return UsbAdapter{node, serial, port, location};
}

// Slots come out in list order, an absent one marked "(gone)".
QStringList Names(const SlotList& slotList) {
  QStringList names;
  for (const Slot& s : slotList.all()) names << s.name + (s.present ? "" : " (gone)");
  return names;
}
}  // namespace

// The id is the serial if it is not blank, else the location, else the node; port 00 adds nothing
// and any other port is appended after a dash.
TEST(AdapterId, SerialNumberThenLocation) {
  struct Case {
    UsbAdapter adapter;
    const char* id;
  };
  const Case cases[] = {
      {Adapter("/dev/ttyUSB0", "A1B2C3", "pci-0:1"), "A1B2C3"},
      {Adapter("/dev/ttyUSB0", "  ", "pci-0:1"), "pci-0:1"},  // blank: none
      {Adapter("/dev/ttyUSB0", "", ""), "/dev/ttyUSB0"},
      {Adapter("/dev/ttyUSB0", "FT4X", "pci-0:1", "00"), "FT4X"},  // a multi-port's first port
      {Adapter("/dev/ttyUSB1", "FT4X", "pci-0:1", "01"), "FT4X-01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AdapterId(c.adapter), c.id) << c.adapter.serialNumber.toStdString();
}

TEST(SlotList, PortsOfTheMapComeFirstAndKeepWhatTheMapNames) {
  // The entries are given 3 then 1 but listed COM1 then COM3, so map ports are ordered by number
  // and keep their targets.
  SlotList slotList(PortMap{{3, "/dev/ttyUSB0"}, {1, "sim:model=4"}});
  EXPECT_EQ(Names(slotList), QStringList({"COM1", "COM3"}));
  EXPECT_EQ(slotList.all()[0].portTarget, "sim:model=4");

  // The returned value is the slot's index: 1 is COM3, whose map target is this node.
  EXPECT_EQ(slotList.adapterAdded(Adapter("/dev/ttyUSB0", "A1", "loc1")), 1u);
  EXPECT_EQ(slotList.find("COM3")->adapterId, "A1");
  EXPECT_EQ(slotList.adapterRemoved("/dev/ttyUSB0"), 1u);
  EXPECT_EQ(Names(slotList), QStringList({"COM1", "COM3 (gone)"}));

  EXPECT_EQ(slotList.adapterAdded(Adapter("/dev/ttyUSB0", "B2", "loc1")), 1u)
      << "whatever is plugged in at the node the map names is that port";
  EXPECT_EQ(slotList.find("COM3")->adapterId, "B2");
  // A1 at another node gets a new slot named by its id, although A1 was once COM3's adapter.
  EXPECT_EQ(slotList.adapterAdded(Adapter("/dev/ttyUSB1", "A1", "loc2")), 2u)
      << "elsewhere the first adapter is a slot of its own";
  EXPECT_EQ(Names(slotList), QStringList({"COM1", "COM3", "A1"}));
}

TEST(SlotList, AnAdapterThatComesBackFindsItsSlotWhereverItIsPluggedIn) {
  struct Step {
    bool add;
    UsbAdapter adapter;
    const char* slot;  // the slot the step concerns, "" for none
  };
  const Step steps[] = {
      {true, Adapter("/dev/ttyUSB0", "S1", "L1"), "S1"},
      {true, Adapter("/dev/ttyUSB1", "", "L2"), "L2"},    // no serial number
      {true, Adapter("/dev/ttyUSB2", "S1", "L3"), "L3"},  // S1 twice at once
      {true, Adapter("/dev/ttyUSB3", "F4", "L4", "01"), "F4-01"},
      {false, Adapter("/dev/ttyUSB0", "", ""), "S1"},
      {true, Adapter("/dev/ttyUSB5", "S1", "L5"), "S1"},  // back, at another node
      {false, Adapter("/dev/ttyUSB1", "", ""), "L2"},
      {true, Adapter("/dev/ttyUSB1", "", "L2"), "L2"},
      {false, Adapter("/dev/ttyUSB9", "", ""), ""},  // never seen
      {false, Adapter("/dev/ttyUSB0", "", ""), ""},  // gone already
  };
  SlotList slotList;
  for (const Step& step : steps) {
    const QString what = (step.add ? "add " : "remove ") + step.adapter.devicePath;
    if (step.add) {
      const std::size_t i = slotList.adapterAdded(step.adapter);
      EXPECT_EQ(slotList.all()[i].name, step.slot) << what.toStdString();
      EXPECT_EQ(slotList.all()[i].device, step.adapter.devicePath);
    } else {
      const auto i = slotList.adapterRemoved(step.adapter.devicePath);
      EXPECT_EQ(i ? slotList.all()[*i].name : QString(), step.slot) << what.toStdString();
    }
  }
  // Every adapter added is present again at the end, so no slot is marked gone.
  EXPECT_EQ(Names(slotList), QStringList({"S1", "L2", "L3", "F4-01"}));
  EXPECT_EQ(slotList.find("S1")->device, "/dev/ttyUSB5");
}

TEST(SlotList, APortOfTheMapNamedByALinkTakesTheAdapterAtItsNode) {
  QTemporaryDir dir;
  const QString node = dir.filePath("ttyUSB7");
  const QString link = dir.filePath("usb-FTDI_FT232R_A1B2-if00-port0");
  ASSERT_TRUE(QFile(node).open(QIODevice::WriteOnly));
  ASSERT_TRUE(QFile::link(node, link));
  // The map names the link, while adapters are reported by their node.
  SlotList slotList(PortMap{{2, link.toStdString()}});

  EXPECT_EQ(slotList.adapterAdded(Adapter(node, "A1B2", "L1")), 0u);
  QFile::remove(link);  // udev takes the link away with the adapter
  // Removal by node still finds slot 0 after the link is deleted, so the match cannot depend on
  // resolving the link again.
  EXPECT_EQ(slotList.adapterRemoved(node), 0u);
  EXPECT_FALSE(slotList.find("COM2")->present);
}

TEST(SlotList, AProblemHoldsWhileItsAdapterIsPluggedIn) {
  SlotList slotList;
  const UsbAdapter a = Adapter("/dev/ttyUSB0", "S1", "L1");
  // The problem text holds while the adapter is present, is cleared on removal and is not restored
  // by an add without one.
  slotList.adapterAdded(a, "Access is denied.");
  EXPECT_EQ(slotList.find("S1")->problem, "Access is denied.");
  slotList.adapterRemoved(a.devicePath);
  EXPECT_EQ(slotList.find("S1")->problem, "");
  slotList.adapterAdded(a);
  EXPECT_TRUE(slotList.find("S1")->present);
  EXPECT_EQ(slotList.find("S1")->problem, "");
}
