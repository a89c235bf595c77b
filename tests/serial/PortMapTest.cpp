#include <gtest/gtest.h>

#include "PortMap.h"

TEST(PortMap, FileNamesExactlyItsPorts) {
  PortMap map = ParsePortMap(
      "COM3=/dev/ttyUSB0\r\nCOM1=sim\nCOM2=sim:model=4,unit=1\n"
      "# comment\nCOM17=/dev/ttyS9\nCOM0=/dev/x\nCOMX=/dev/y\nCOM5=\nbogus\nCOM16=/dev/ttyS15");
  PortMap expected = {{1, "sim"},
                      {2, "sim:model=4,unit=1"},
                      {3, "/dev/ttyUSB0"},
                      {16, "/dev/ttyS15"}};
  EXPECT_EQ(map, expected);
}

TEST(PortMap, EnumeratedDevicesAreNumberedInNameOrder) {
  PortMap map = PortMapFromDevices({"/dev/ttyUSB0", "/dev/ttyS1", "/dev/ttyS0"});
  PortMap expected = {{1, "/dev/ttyS0"}, {2, "/dev/ttyS1"}, {3, "/dev/ttyUSB0"}};
  EXPECT_EQ(map, expected);
  std::vector<std::string> many;
  for (int i = 0; i < 20; ++i) many.push_back("/dev/ttyS" + std::to_string(100 + i));
  EXPECT_EQ(PortMapFromDevices(many).size(), 16u);
}

TEST(PortMap, PortNames) {
  EXPECT_EQ(PortNumberFromName("COM1"), 1);
  EXPECT_EQ(PortNumberFromName("COM16"), 16);
  EXPECT_EQ(PortNumberFromName("COM17"), 0);
  EXPECT_EQ(PortNumberFromName("COM01"), 0);
  EXPECT_EQ(PortNumberFromName("com1"), 0);
  EXPECT_EQ(PortNumberFromName("COM"), 0);
}
