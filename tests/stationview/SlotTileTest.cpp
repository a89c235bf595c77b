// SPDX-License-Identifier: Apache-2.0
// The tiles and texts of the station view, fed with slots as the station describes them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include "SlotTile.h"
#include "StationTexts.h"

namespace {
const QDateTime kStart(QDate(2026, 5, 4), QTime(10, 0, 0));

// A report on slot COM3 that took 75 seconds; verified follows the code, so code 0 is a verified
// pass.
UnitReport unit(int code, const QString& reason = {}) {
  UnitReport u;
  u.start = kStart;
  u.end = kStart.addSecs(75);
  u.slot = "COM3";
  u.port = "/dev/ttyUSB0";
  u.serialNumber = "0A1B2C";
  u.model = 6310;
  u.family = 1;
  u.written = QStringList{"network", "power"};
  u.verified = code == 0;
  u.code = code;
  u.reason = reason;
  u.provisioned = true;
  return u;
}

// Only a slot that is neither waiting nor unusable holds a radio, so only it gets a serial, a
// model and a busy time that began 65 seconds ago.
SlotView slotIn(SlotState state, int step = 0, int steps = 0) {
  SlotView s;
  s.name = "COM3";
  s.port = "/dev/ttyUSB0";
  s.state = state;
  s.step = step;
  s.steps = steps;
  if (state != SlotState::Waiting && state != SlotState::Unusable) {
    s.serialNumber = "0A1B2C";
    s.model = 6310;
    s.since = QDateTime::currentDateTime().addSecs(-65);
  }
  return s;
}

// A slot with a previous unit's report attached, shown as the result or as a small last line
// depending on the state.
SlotView decided(SlotState state, const UnitReport& last) {
  SlotView s = slotIn(state);
  s.hasLast = true;
  s.last = last;
  return s;
}
}  // namespace

TEST(SlotTile, ShowsStateRadioResultAndReasonAsAUserReadsThem) {
  SlotView unusable = slotIn(SlotState::Unusable);
  unusable.problem = "held by ModemManager";
  // A PASS report still attached while writing checks that a new radio hides the earlier result.
  SlotView writingAfterPass = slotIn(SlotState::Writing, 3, 7);
  writingAfterPass.hasLast = true;
  writingAfterPass.last = unit(0);
  const struct {
    const char* name;
    SlotView slot;
    QString state, radio, result, reason;
    bool progress;
  } cases[] = {
      {"waiting, nothing decided", slotIn(SlotState::Waiting), "Waiting for a radio", "", "", "",
       false},
      {"writing counts its steps", slotIn(SlotState::Writing, 3, 7), "Writing 3 of 7",
       "S/N 0A1B2C, 6310", "", "", true},
      {"a new unit hides the last one's result", writingAfterPass, "Writing 3 of 7",
       "S/N 0A1B2C, 6310", "", "", true},
      {"passed", decided(SlotState::Done, unit(0)), "Done: unplug the radio", "S/N 0A1B2C, 6310",
       "PASS", "", false},
      {"failed, with the reason", decided(SlotState::Done, unit(3, "no row for 0A1B2C")),
       "Done: unplug the radio", "S/N 0A1B2C, 6310", "FAIL", "no row for 0A1B2C", false},
      {"an empty slot shows its last result small", decided(SlotState::Waiting, unit(0)),
       "Waiting for a radio", "", "", "Last: PASS S/N 0A1B2C", false},
      {"unusable says why", unusable, "Unusable: held by ModemManager", "", "",
       "held by ModemManager", false},
  };
  // A fresh tile per case keeps one case's texts from carrying into the next.
  for (const auto& c : cases) {
    SlotTile tile;
    tile.showSlot(c.slot);
    EXPECT_EQ(tile.stateText(), c.state) << c.name;
    EXPECT_EQ(tile.radioText(), c.radio) << c.name;
    EXPECT_EQ(tile.resultText(), c.result) << c.name;
    EXPECT_EQ(tile.reasonText(), c.reason) << c.name;
    EXPECT_EQ(tile.progressShown(), c.progress) << c.name;
    // A screen reader hears the slot, its state and the result.
    const QString spoken = tile.accessibleName();
    EXPECT_TRUE(spoken.contains("Slot COM3")) << c.name << ": " << spoken.toStdString();
    EXPECT_TRUE(spoken.contains(c.state)) << c.name << ": " << spoken.toStdString();
    // "Result" is spoken exactly when a result is shown.
    EXPECT_EQ(spoken.contains("Result " + c.result), !c.result.isEmpty()) << c.name;
    if (!c.reason.isEmpty()) {
      EXPECT_TRUE(spoken.contains(c.reason)) << c.name;
    }
  }
}

TEST(SlotTile, PassAndFailDifferInWordIconAndColour) {
  SlotTile pass, fail;
  pass.showSlot(decided(SlotState::Done, unit(0)));
  fail.showSlot(decided(SlotState::Done, unit(74, "radio pulled")));
  EXPECT_NE(pass.resultText(), fail.resultText());
  EXPECT_NE(pass.palette().color(QPalette::Window), fail.palette().color(QPalette::Window));
  // The icon is the first child label holding a pixmap; a null image means no icon was shown.
  const auto icon = [](const SlotTile& tile) {
    for (auto* label : tile.findChildren<QLabel*>())
      if (!label->pixmap().isNull()) return label->pixmap().toImage();
    return QImage();
  };
  ASSERT_FALSE(icon(pass).isNull());
  ASSERT_FALSE(icon(fail).isNull());
  EXPECT_NE(icon(pass), icon(fail));
  // The result is text a user reads from a distance: well above the tile's own font.
  for (auto* label : pass.findChildren<QLabel*>()) {
    if (label->text() == "PASS") {
      EXPECT_GE(label->font().pointSizeF(), 2 * pass.font().pointSizeF());
    }
  }
}

TEST(SlotTile, OnlyATileWithAResultOpensItsReportByMouseOrKeyboard) {
  const struct {
    SlotView slot;
    int clicks;
  } cases[] = {{decided(SlotState::Done, unit(0)), 1},
               {decided(SlotState::Waiting, unit(3, "no row")), 1},
               {slotIn(SlotState::Verifying), 0},
               {slotIn(SlotState::Waiting), 0}};
  for (const auto& c : cases) {
    SlotTile tile;
    tile.showSlot(c.slot);
    // Shown so that the mouse and key events reach the widget.
    tile.show();
    QSignalSpy clicked(&tile, &SlotTile::resultClicked);
    QTest::mouseClick(&tile, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), c.clicks) << SlotStateText(c.slot).toStdString();
    QTest::keyClick(&tile, Qt::Key_Space);
    // The count is cumulative, so Space must add as many signals as the click did.
    EXPECT_EQ(clicked.count(), 2 * c.clicks) << "from the keyboard too";
  }
}

TEST(SlotTile, ElapsedTimeRunsWhileBusyAndIsTheUnitsDurationAfter) {
  SlotTile tile;
  SlotView busy = slotIn(SlotState::Reading);
  busy.since = kStart;
  tile.showSlot(busy);
  // While busy, elapsed time runs from since to the tick's time: 125 s reads 2:05.
  tile.tick(kStart.addSecs(125));
  EXPECT_EQ(tile.elapsedText(), "2:05");
  // Once decided, the tile shows the unit's own 75 s as 1:15, whatever time the tick passes.
  tile.showSlot(decided(SlotState::Done, unit(0)));
  tile.tick(kStart.addSecs(3600));
  EXPECT_EQ(tile.elapsedText(), "1:15");
}

TEST(StationTexts, ElapsedAndRate) {
  const struct {
    qint64 seconds;
    const char* text;
  } elapsed[] = {{0, "0:00"},     {59, "0:59"},      {61, "1:01"},
                 {3599, "59:59"}, {3723, "1:02:03"}, {-5, "0:00"}};
  for (const auto& c : elapsed) EXPECT_EQ(ElapsedText(c.seconds), c.text) << c.seconds;

  const struct {
    int decided;
    qint64 ms;
    int perHour;
  } rates[] = {{0, 0, 0}, {1, 1000, 60}, {3, 600'000, 18}, {20, 3'600'000, 20}, {7, 5'400'000, 5}};
  for (const auto& c : rates)
    EXPECT_EQ(UnitsPerHour(c.decided, c.ms), c.perHour) << c.decided << " in " << c.ms;
}

TEST(StationTexts, UnitReportNamesTheRadioWhatWasWrittenAndTheOutcome) {
  UnitReport failed = unit(74, "radio pulled while writing");
  failed.written = QStringList{"network"};
  failed.verified = false;
  const QString text = UnitReportText(failed);
  // The reason is followed by its code, the slot by its port in parentheses, and 75 s reads as
  // 1:15.
  for (const char* part : {"FAIL", "radio pulled while writing (code 74)", "COM3 (/dev/ttyUSB0)",
                           "0A1B2C", "6310", "Written: network", "Verified: no", "Took: 1:15"})
    EXPECT_TRUE(text.contains(part)) << part << " in\n" << text.toStdString();
  UnitReport verifiedOnly = unit(0);
  // A code-0 unit that was not provisioned is reported as verified only, and a pass has no Reason
  // line.
  verifiedOnly.provisioned = false;
  verifiedOnly.written.clear();
  const QString again = UnitReportText(verifiedOnly);
  EXPECT_TRUE(again.contains("no, verified only")) << again.toStdString();
  EXPECT_TRUE(again.contains("Written: nothing")) << again.toStdString();
  EXPECT_FALSE(again.contains("Reason")) << again.toStdString();
}

TEST(StationTexts, ExportedReportIsTheHeaderAndARowPerUnit) {
  // The second reason holds a comma and quotes, so its row must still stay on one line.
  const std::vector<UnitReport> units{unit(0), unit(3, "no row, for \"0A1B2C\"")};
  const QString csv = StationReportCsv(units);
  const QStringList lines = csv.split('\n');
  ASSERT_EQ(lines.size(), 4) << csv.toStdString();  // header, two rows, and the last line's end
  EXPECT_EQ(lines[0], UnitReportCsvHeader());
  EXPECT_EQ(lines[1], UnitReportCsvRow(units[0]));
  EXPECT_EQ(lines[2], UnitReportCsvRow(units[1]));
  EXPECT_EQ(lines[3], "");
}
