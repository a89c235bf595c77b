// SPDX-License-Identifier: Apache-2.0
// The field editors on the real main window: track-bar displays per model, the keystroke
// filters with their messages, the up-down pairing and the baud-rate check.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "MainWindowFixture.h"
#include "MessageBox.h"

namespace {
using FieldEditors = MainWindowFixture;

// Collects each message box recorded by MessageBoxScript as a (text, caption) pair in the order
// shown, so a whole sequence can be checked with one EXPECT_EQ against a Boxes literal.
std::vector<std::pair<QString, QString>> shownBoxes() {
  std::vector<std::pair<QString, QString>> boxes;
  for (const ShownMessage& m : MessageBoxScript::shown()) boxes.emplace_back(m.text, m.caption);
  return boxes;
}
using Boxes = std::vector<std::pair<QString, QString>>;

// Each row reads a radio of that model and family and checks the hop display at track-bar position
// 90; the 420 of family 2 shows 16.67 where the other three rows show 6.25.
TEST_F(FieldEditors, HopDisplayPerModel) {
  const struct {
    int model;
    int family;
    const char* hop90;
  } rows[] = {{6310, 1, "6.25"}, {6350, 2, "6.25"}, {6311, 1, "6.25"}, {420, 2, "16.67"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.model);
    readRadio({.model = row.model, .family = row.family});
    // Moving to 91 first makes the following setValue(90) a real change, since a slider emits
    // valueChanged only when its value differs; without it a row could keep the previous row's
    // display text.
    u().HopDurationTrackBar->setValue(91);
    u().HopDurationTrackBar->setValue(90);
    EXPECT_EQ(u().HopDurationEdit->text(), row.hop90);
  }
  // In this file's cases the delay text is the delay position times the hop text: 3 × 25.00 =
  // 75.00 here, and 3 × 10.00 = 30.00 in the next test.
  readRadio({.model = 420, .family = 2});
  u().TransmitDelayTrackBar->setValue(3);
  u().HopDurationTrackBar->setValue(135);
  EXPECT_EQ(u().HopDurationEdit->text(), "25.00");
  EXPECT_EQ(u().TransmitDelayEdit->text(), "75.00");
}

// The hop bar rewrites both displays while the delay bar rewrites only its own; writing
// "untouched" into the hop display shows that the delay bar left it alone.
TEST_F(FieldEditors, HopBarMovesBothDisplaysDelayBarOnlyItsOwn) {
  readRadio({});
  u().HopDurationTrackBar->setValue(144);
  EXPECT_EQ(u().HopDurationEdit->text(), "10.00");
  EXPECT_EQ(u().TransmitDelayEdit->text(), "20.00");
  u().HopDurationEdit->setText("untouched");
  u().TransmitDelayTrackBar->setValue(3);
  EXPECT_EQ(u().TransmitDelayEdit->text(), "30.00");
  EXPECT_EQ(u().HopDurationEdit->text(), "untouched");
  // Base slot position 52 shows 208, four times the position, and the display turns red because
  // the value now differs from the one read.
  u().BaseSlotTrackBar->setValue(52);
  EXPECT_EQ(u().BaseSlotEdit->text(), "208");
  EXPECT_TRUE(isRed(u().BaseSlotEdit));
}

// Typing 2, 5, 6 leaves 25: the third key would make 256 and is refused with one message, while
// the up-down follows the accepted 25 and the label turns red as a change.
TEST_F(FieldEditors, ThreeDigitsOverTheKeyLimitAreRefused) {
  readRadio({});
  u().NetworkKeyEdit->clear();
  QTest::keyClicks(u().NetworkKeyEdit, "256");
  EXPECT_EQ(u().NetworkKeyEdit->text(), "25");
  EXPECT_EQ(shownBoxes(),
            (Boxes{{"Value must be a decimal number less than 255.", "Network Key Error"}}));
  EXPECT_EQ(u().NetworkKeyUpDown->value(), 25);
  EXPECT_TRUE(isRed(u().NetworkKeyLabel));
}

// For each edit the letter is refused and the text goes back to the value confirmed by the
// read-out, not to the "7" set just before; each row gives that value and its edit's message.
TEST_F(FieldEditors, ANonDigitRestoresTheConfirmedValue) {
  readRadio({});
  const struct {
    QLineEdit* edit;
    const char* restored;
    const char* message;
    const char* caption;
  } rows[] = {
      {u().PacketRetryEdit, "3", "Value must be a decimal number between 0 and 255.",
       "Packet Retry Error"},
      {u().NetworkKeyEdit, "100", "Value must be a decimal number between 0 and 255.",
       "Network Key Error"},
      {u().MinimumPacketEdit, "40", "Value must be a decimal number between 0 and 255.",
       "Minimum Packet Error"},
      {u().MaximumPacketEdit, "100", "Value must be a decimal number between 0 and 208.",
       "Maximum Packet Error"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.caption);
    // Clearing before each row limits the expected boxes to the single one this row's keystroke
    // raises.
    MessageBoxScript::clear();
    row.edit->setText("7");
    QTest::keyClick(row.edit, 'x');
    EXPECT_EQ(row.edit->text(), row.restored);
    EXPECT_EQ(shownBoxes(), (Boxes{{row.message, row.caption}}));
  }
  // Every edit ends on its confirmed value, so nothing counts as changed and no Apply Settings
  // button appears.
  EXPECT_FALSE(buttonsShown(*form));
}

// A '9' after "20" would make 209, over the 208 limit, so it is refused and the text kept; the
// next '8' makes exactly 208 and passes with no message.
TEST_F(FieldEditors, OverTheLimitKeepsTheTextAndNamesTheRange) {
  readRadio({});
  u().MaximumPacketEdit->setText("20");
  QTest::keyClick(u().MaximumPacketEdit, '9');
  EXPECT_EQ(u().MaximumPacketEdit->text(), "20");
  EXPECT_EQ(shownBoxes(),
            (Boxes{{"Value must be a decimal number between 0 and 208.", "Maximum Packet Error"}}));
  MessageBoxScript::clear();
  QTest::keyClick(u().MaximumPacketEdit, '8');
  EXPECT_EQ(u().MaximumPacketEdit->text(), "208");
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

// Backspace removes the single digit of the read value 3; more Backspace, Left and Delete on the
// empty text raise no message.
TEST_F(FieldEditors, BackspaceAndNonTypingKeysAlwaysPass) {
  readRadio({});
  QLineEdit* edit = u().PacketRetryEdit;
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), "");
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Left);
  QTest::keyClick(edit, Qt::Key_Delete);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
  EXPECT_EQ(u().PacketRetryUpDown->value(), 3) << "an empty text leaves the up-down alone";
  // editingFinished is what leaving the field emits; the empty text is then replaced by the
  // up-down's unchanged 3.
  emit edit->editingFinished();
  EXPECT_EQ(edit->text(), "3") << "leaving the edit shows the up-down's number again";
}

// Accepted text beyond the up-down's maximum is clamped in both the text and the position (150
// becomes 100, 250 becomes 212), while leading zeros stay in the text ("007") and the up-down
// takes 7.
TEST_F(FieldEditors, TypedTextIsKeptWithinTheUpDownsRange) {
  readRadio({});
  const struct {
    QLineEdit* edit;
    QSpinBox* upDown;
    const char* typed;
    const char* shown;
    int position;
  } rows[] = {
      {u().PacketRetryEdit, u().PacketRetryUpDown, "150", "100", 100},
      {u().PacketRetryEdit, u().PacketRetryUpDown, "99", "99", 99},
      {u().MinimumPacketEdit, u().MinimumPacketUpDown, "250", "212", 212},
      {u().MinimumPacketEdit, u().MinimumPacketUpDown, "007", "007", 7},
      {u().NetworkKeyEdit, u().NetworkKeyUpDown, "255", "255", 255},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.typed);
    row.edit->clear();
    QTest::keyClicks(row.edit, row.typed);
    EXPECT_EQ(row.edit->text(), row.shown);
    EXPECT_EQ(row.upDown->value(), row.position);
  }
  EXPECT_TRUE(MessageBoxScript::shown().empty());

  // The filter judges the text the key would make: at the caret, over a selection.
  struct Typed {
    const char* text;
    int caret, selectionStart, selectionLength;
    char key;
    const char* result;
    bool refused;
  };
  const Typed typed[] = {
      {"12", 0, -1, 0, '9', "12", true},    // 912 is over 255
      {"12", 0, -1, 0, '1', "112", false},  // 112 is not
      {"250", 3, 0, 3, '7', "7", false},    // the whole text selected and replaced
      {"25", 1, 1, 1, '9', "29", false},    // the middle replaced
      {"25", 2, -1, 0, '9', "25", true},    // appended: 259
  };
  // Each row places a caret or a selection, types one key and checks the resulting text and
  // whether exactly one message box appeared.
  for (const Typed& t : typed) {
    SCOPED_TRACE(t.result);
    MessageBoxScript::clear();
    QLineEdit* edit = u().NetworkKeyEdit;
    edit->setText(t.text);
    // A positive length selects a range that the typed key replaces; otherwise only the caret is
    // placed and selectionStart is not used.
    if (t.selectionLength > 0)
      edit->setSelection(t.selectionStart, t.selectionLength);
    else
      edit->setCursorPosition(t.caret);
    QTest::keyClick(edit, t.key);
    EXPECT_EQ(edit->text(), t.result);
    EXPECT_EQ(MessageBoxScript::shown().size(), t.refused ? 1u : 0u);
  }

  // Keys that type no digit are the edit's own: no "not a decimal number" for them.
  MessageBoxScript::clear();
  u().NetworkKeyEdit->setText("12");
  u().NetworkKeyEdit->selectAll();
  // Enter, Escape, Ctrl+C, Ctrl+A, Delete and Backspace go to the edit without the filter's
  // message; what they do to the selected "12" is not checked.
  for (auto [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier},
                                {Qt::Key_Escape, Qt::NoModifier},
                                {Qt::Key_C, Qt::ControlModifier},
                                {Qt::Key_A, Qt::ControlModifier},
                                {Qt::Key_Delete, Qt::NoModifier},
                                {Qt::Key_Backspace, Qt::NoModifier}})
    QTest::keyClick(u().NetworkKeyEdit, key, modifiers);
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

// Stepping the up-down by 2 from the read 40 writes 42 into the edit and marks the label. Two Down
// keys in the edit step it back to 40, which clears the red. The up-down takes no focus, so keys
// reach it only through its edit.
TEST_F(FieldEditors, TheUpDownAndItsEditMoveTogether) {
  readRadio({});
  u().MinimumPacketUpDown->stepBy(2);
  EXPECT_EQ(u().MinimumPacketEdit->text(), "42");
  EXPECT_TRUE(isRed(u().MinimumPacketLabel));
  QTest::keyClick(u().MinimumPacketEdit, Qt::Key_Down);
  QTest::keyClick(u().MinimumPacketEdit, Qt::Key_Down);
  EXPECT_EQ(u().MinimumPacketUpDown->value(), 40);
  EXPECT_EQ(u().MinimumPacketEdit->text(), "40");
  EXPECT_FALSE(isRed(u().MinimumPacketLabel));
  EXPECT_EQ(u().MinimumPacketUpDown->focusPolicy(), Qt::NoFocus);
}

// Rows with a message refuse 1200 with a model-named box, and the combo goes back to the read 9600
// unmarked; the other rows accept 1200 and mark the label red as a change.
TEST_F(FieldEditors, ThePlainRateCheckRefuses1200WhereTheRadioCannotTakeIt) {
  const struct {
    int model;
    int family;
    int protocol;
    const char* message;
  } rows[] = {
      {420, 2, -1, "1200 is not valid for a KRX420 radio"},
      {6350, 2, -1, "1200 is not valid for a KRX6350 radio"},
      {420, 1, 0, nullptr},
      {6350, 2, 1, nullptr},
      {6310, 1, -1, nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::to_string(row.model) + " protocol " + std::to_string(row.protocol));
    readRadio({.model = row.model, .family = row.family, .protocol = row.protocol});
    MessageBoxScript::clear();
    // choose also emits activated, the signal a user's pick sends; setCurrentIndex alone would
    // leave that handler unrun.
    choose(u().BaudrateComboBox2, 0);
    if (row.message) {
      EXPECT_EQ(shownBoxes(), (Boxes{{row.message, "Baudrate Error"}}));
      EXPECT_EQ(u().BaudrateComboBox2->currentText(), "9600") << "back to the radio's rate";
      EXPECT_FALSE(isRed(u().BaudrateLabel));
    } else {
      EXPECT_TRUE(MessageBoxScript::shown().empty());
      EXPECT_EQ(u().BaudrateComboBox2->currentText(), "1200");
      EXPECT_TRUE(isRed(u().BaudrateLabel));
    }
  }
}

// The three track-bar displays must be read-only and outside the Tab order; only the TabFocus bit
// is tested, so click focus or no focus both pass.
TEST_F(FieldEditors, TrackBarDisplaysTakeNoFocusByTabbing) {
  for (QLineEdit* display : {u().TransmitDelayEdit, u().BaseSlotEdit, u().HopDurationEdit}) {
    EXPECT_TRUE(display->isReadOnly());
    EXPECT_FALSE(display->focusPolicy() & Qt::TabFocus);
  }
}
}  // namespace
