// SPDX-License-Identifier: Apache-2.0
#pragma once
// What a radio's work gives on stdout: a readable table, or one JSON object per radio.
#include <QJsonObject>
#include <string>

#include "RadioJob.h"

// What is known of the store ("m>"): "not sent", "sent, not confirmed", or "confirmed" once
// the read-back found the radio holding the new values.
const char* StoreState(const RadioReport& report);
QJsonObject ReportJson(const RadioReport& report, Command command);
std::string ReportTable(const RadioReport& report, Command command);

// "8-N-1"
QString LineFormatText(int dataBits, uint8_t parity, int stopBits);
