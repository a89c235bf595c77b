// SPDX-License-Identifier: Apache-2.0
#pragma once
// A USB serial adapter as udev describes its tty, and the name a station knows it by.
#include <QString>

struct UsbAdapter {
  QString devicePath;       // the tty node, "/dev/ttyUSB0"
  QString serialNumber;     // the USB serial number (ID_SERIAL_SHORT); empty when it has none
  QString interfaceNumber;  // which port of a multi-port adapter (ID_USB_INTERFACE_NUM), "00"..
  QString location;         // where it is plugged in (ID_PATH, as /dev/serial/by-path names it)
};

// The adapter's name: its serial number, or where it is plugged in when it has none (cheap
// adapters carry no serial number, so the hub port names them). The ports of a multi-port
// adapter share one serial number: the second and later add theirs ("FT4XYZ-01").
QString AdapterId(const UsbAdapter& adapter);
