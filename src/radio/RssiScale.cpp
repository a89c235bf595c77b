// SPDX-License-Identifier: Apache-2.0
#include "RssiScale.h"

float RSSICeiling = 0;
float RSSIFloor = 0;
double RSSIScale = 0;

double RssiScaleFor(double ceiling, double floor) {
  const double distance = ceiling - floor;
  // Example: ceiling 100 and floor 45 give 385 / 55 = 7 pixels per raw unit.
  return kRssiChartSpan / (distance == 0 ? 1.0 : distance);
}

void UseRssiChartScale(const RssiChartScale& s) {
  RSSICeiling = s.ceiling;
  RSSIFloor = s.floor;
  RSSIScale = s.scale;
}
