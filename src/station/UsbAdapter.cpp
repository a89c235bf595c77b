// SPDX-License-Identifier: Apache-2.0
#include "UsbAdapter.h"

// Example: serial "FT4XYZ" on interface "01" gives "FT4XYZ-01", and on "00" or no interface just
// "FT4XYZ". With no serial number, the location names it, or the device path when that is empty
// too.
QString AdapterId(const UsbAdapter& adapter) {
  const QString serial = adapter.serialNumber.trimmed();
  if (serial.isEmpty()) return adapter.location.isEmpty() ? adapter.devicePath : adapter.location;
  const QString port = adapter.interfaceNumber.trimmed();
  return port.isEmpty() || port == "00" ? serial : serial + "-" + port;
}
