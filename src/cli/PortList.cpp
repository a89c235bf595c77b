// SPDX-License-Identifier: Apache-2.0
#include "PortList.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QSerialPortInfo>

#include "CommPort.h"

namespace {
// The adapter as the system knows it: USB vendor and product, its serial number.
QJsonObject adapterOf(const QString& device) {
  const QString path = QFileInfo(device).canonicalFilePath();
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
    if (info.systemLocation() != path && info.systemLocation() != device) continue;
    QJsonObject a;
    if (info.hasVendorIdentifier())
      a["vendor_id"] = QString("%1").arg(info.vendorIdentifier(), 4, 16, QChar('0'));
    if (info.hasProductIdentifier())
      a["product_id"] = QString("%1").arg(info.productIdentifier(), 4, 16, QChar('0'));
    if (!info.manufacturer().isEmpty()) a["manufacturer"] = info.manufacturer();
    if (!info.description().isEmpty()) a["description"] = info.description();
    if (!info.serialNumber().isEmpty()) a["serial_number"] = info.serialNumber();
    return a;
  }
  return {};
}
}  // namespace

QJsonArray DescribePorts() {
  QJsonArray ports;
  for (const auto& [number, target] : CurrentPortMap()) {
    const QString name = "COM" + QString::number(number);
    const QString device = QString::fromStdString(target);
    QJsonObject p{{"port", name}, {"device", device}};
    if (!device.startsWith("sim")) {
      const QJsonObject adapter = adapterOf(device);
      if (!adapter.isEmpty()) p["adapter"] = adapter;
    }
    CommPort port;
    const bool opens = port.open(name);
    p["opens"] = opens;
    if (opens)
      port.close();
    else
      p["reason"] = LastSystemError().replace("\r\n", " ");
    ports.append(p);
  }
  return ports;
}

std::string PortsTable(const QJsonArray& ports) {
  std::string t;
  for (const QJsonValue& v : ports) {
    const QJsonObject p = v.toObject();
    QString line = p["port"].toString() + "  " + p["device"].toString();
    const QJsonObject a = p["adapter"].toObject();
    if (!a.isEmpty())
      line += "  [" + a["vendor_id"].toString() + ":" + a["product_id"].toString() + " " +
              a["manufacturer"].toString() + " " + a["description"].toString() +
              (a.contains("serial_number") ? " serial " + a["serial_number"].toString() : "") + "]";
    line += p["opens"].toBool() ? "  opens" : "  does not open: " + p["reason"].toString();
    t += line.toStdString() + "\n";
  }
  return t;
}
