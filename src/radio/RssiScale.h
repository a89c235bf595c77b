// SPDX-License-Identifier: Apache-2.0
#pragma once
// The RSSI chart's scale: the raw readings of the radio model's two calibration points and the
// chart's pixels per raw unit. The read-out sets them; the RSSI scan draws with them.

// Raw readings that stand for -40 dBm (ceiling) and -95 dBm (floor) on the attached model.
extern float RSSICeiling;
extern float RSSIFloor;
// Pixels per raw unit.
extern double RSSIScale;

// The three together, as a read-out finds them for the model it read.
struct RssiChartScale {
  float ceiling = 0;
  float floor = 0;
  double scale = 0;
};
// The window's chart takes the scale on.
void UseRssiChartScale(const RssiChartScale& s);

// Pixels between the chart's -45 dBm line (top 40) and its -100 dBm base line (top 425).
inline constexpr double kRssiChartSpan = 425 - 40;

// The chart span over the calibration distance. Equal calibration values (both unset, say)
// give no distance to divide by; the scale then takes one raw unit as that distance, so a
// reading at or above the calibration fills the chart and a lower one stays empty.
double RssiScaleFor(double ceiling, double floor);
