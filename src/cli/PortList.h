// SPDX-License-Identifier: Apache-2.0
#pragma once
// `ports`: every port of the port map, what stands behind it and whether it opens.
#include <QJsonArray>
#include <string>

// One entry per port COM1..COM16 that the map names.
QJsonArray DescribePorts();
std::string PortsTable(const QJsonArray& ports);
