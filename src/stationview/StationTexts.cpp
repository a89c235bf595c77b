// SPDX-License-Identifier: Apache-2.0
#include "StationTexts.h"

#include <QCoreApplication>
#include <algorithm>

namespace {
// Gives the free functions below a `tr` with the translation context "StationTexts".
struct StationTexts {
  Q_DECLARE_TR_FUNCTIONS(StationTexts)
};
}  // namespace

QString SlotStateText(const SlotView& slot) {
  switch (slot.state) {
    case SlotState::Waiting: return StationTexts::tr("Waiting for a radio");
    case SlotState::Found: return StationTexts::tr("Radio found");
    case SlotState::Reading: return StationTexts::tr("Reading");
    case SlotState::Writing:
      // Example: step 3 of steps 7 reads "Writing 3 of 7"; with no step count, only "Writing".
      if (slot.steps > 0)
        return StationTexts::tr("Writing %1 of %2").arg(slot.step).arg(slot.steps);
      return StationTexts::tr("Writing");
    case SlotState::Storing: return StationTexts::tr("Storing");
    case SlotState::Verifying: return StationTexts::tr("Verifying");
    case SlotState::Done: return StationTexts::tr("Done: unplug the radio");
    case SlotState::Unusable: return StationTexts::tr("Unusable: %1").arg(slot.problem);
  }
  // Reached only for a value outside the enumeration; it gives an empty text.
  return {};
}

bool SlotBusy(const SlotView& slot) {
  switch (slot.state) {
    case SlotState::Found:
    case SlotState::Reading:
    case SlotState::Writing:
    case SlotState::Storing:
    case SlotState::Verifying: return true;
    case SlotState::Waiting:
    case SlotState::Done:
    case SlotState::Unusable: return false;
  }
  return false;
}

// Only a done slot, with its radio still plugged in, shows the large result.
bool ShowsResult(const SlotView& slot) { return slot.hasLast && slot.state == SlotState::Done; }

bool HasReport(const SlotView& slot) {
  // A waiting slot keeps its last report openable after the radio is unplugged, though its tile
  // shows only the small "Last: ..." line.
  return slot.hasLast && (slot.state == SlotState::Done || slot.state == SlotState::Waiting);
}

// Any nonzero exit code is a FAIL.
bool Passed(const UnitReport& unit) { return unit.code == 0; }

QString ResultWord(const UnitReport& unit) {
  return Passed(unit) ? StationTexts::tr("PASS") : StationTexts::tr("FAIL");
}

QString RadioText(const QString& serialNumber, int model) {
  if (serialNumber.isEmpty()) return {};
  // Model 0 means not known, so only the serial number is shown.
  if (model == 0) return StationTexts::tr("S/N %1").arg(serialNumber);
  return StationTexts::tr("S/N %1, %2").arg(serialNumber).arg(model);
}

QString LastResultText(const SlotView& slot) {
  // Only an empty, waiting slot shows its previous unit this way; a done slot shows the large
  // result instead.
  if (!slot.hasLast || slot.state != SlotState::Waiting) return {};
  const QString radio = slot.last.serialNumber.isEmpty()
                            ? QString()
                            : " " + StationTexts::tr("S/N %1").arg(slot.last.serialNumber);
  return StationTexts::tr("Last: %1").arg(ResultWord(slot.last)) + radio;
}

QString ElapsedText(qint64 seconds) {
  // A negative span, such as an end before its start, reads "0:00". Minutes are not padded below
  // an hour; example: 3723 s gives "1:02:03".
  seconds = std::max<qint64>(seconds, 0);
  const auto two = [](qint64 n) { return QString::number(n).rightJustified(2, '0'); };
  if (seconds < 3600) return QString("%1:%2").arg(seconds / 60).arg(two(seconds % 60));
  return QString("%1:%2:%3").arg(seconds / 3600).arg(two(seconds / 60 % 60)).arg(two(seconds % 60));
}

QString SlotAccessibleName(const SlotView& slot) {
  // Parts are joined with ", ", so a screen reader pauses between them.
  QStringList parts{StationTexts::tr("Slot %1").arg(slot.name), SlotStateText(slot)};
  const QString radio = RadioText(slot.serialNumber, slot.model);
  if (!radio.isEmpty()) parts << radio;
  if (ShowsResult(slot)) {
    parts << StationTexts::tr("Result %1").arg(ResultWord(slot.last));
    if (!Passed(slot.last)) parts << slot.last.reason;
  } else if (const QString last = LastResultText(slot); !last.isEmpty()) {
    parts << last;
  }
  return parts.join(", ");
}

QString UnitReportText(const UnitReport& unit) {
  // Each line is a separate translatable text, so translators see whole sentences.
  const auto yesNo = [](bool on) { return on ? StationTexts::tr("yes") : StationTexts::tr("no"); };
  QStringList lines;
  lines << StationTexts::tr("Result: %1").arg(ResultWord(unit));
  if (!Passed(unit))
    lines << StationTexts::tr("Reason: %1 (code %2)").arg(unit.reason).arg(unit.code);
  // The two-argument `arg` fills `%1` and `%2` in one pass, so a `%2` inside the slot name is not
  // replaced.
  lines << StationTexts::tr("Slot: %1 (%2)").arg(unit.slot, unit.port);
  if (!unit.adapter.isEmpty()) lines << StationTexts::tr("Adapter: %1").arg(unit.adapter);
  lines << StationTexts::tr("Serial number: %1")
               .arg(unit.serialNumber.isEmpty() ? StationTexts::tr("not read") : unit.serialNumber);
  if (unit.model != 0) lines << StationTexts::tr("Model: %1").arg(unit.model);
  lines << StationTexts::tr("Provisioned: %1")
               .arg(unit.provisioned ? StationTexts::tr("yes")
                                     : StationTexts::tr("no, verified only"));
  lines << StationTexts::tr("Written: %1")
               .arg(unit.written.isEmpty() ? StationTexts::tr("nothing") : unit.written.join(", "));
  lines << StationTexts::tr("Verified: %1").arg(yesNo(unit.verified));
  lines << StationTexts::tr("Started: %1").arg(unit.start.toString(Qt::ISODate));
  lines << StationTexts::tr("Took: %1").arg(ElapsedText(unit.start.secsTo(unit.end)));
  return lines.join('\n');
}

int UnitsPerHour(int decided, qint64 runMilliseconds) {
  // The run counts as at least one minute. Adding half the run before dividing rounds to the
  // nearest whole unit. Example: 7 units in 25 min gives (25,200,000 + 750,000) / 1,500,000 = 17.
  // One unit after 10 s gives 60, not 360.
  constexpr qint64 kMinute = 60'000, kHour = 3'600'000;
  const qint64 run = std::max(runMilliseconds, kMinute);
  // `decided` is widened to `qint64` by the product with `kHour`, so large counts do not overflow
  // `int`.
  return static_cast<int>((decided * kHour + run / 2) / run);
}

QString StationReportCsv(const std::vector<UnitReport>& units) {
  // The header is written even with no units, and every row ends with a newline.
  QString text = UnitReportCsvHeader() + '\n';
  for (const UnitReport& unit : units) text += UnitReportCsvRow(unit) + '\n';
  return text;
}
