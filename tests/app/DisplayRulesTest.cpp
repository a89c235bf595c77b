// SPDX-License-Identifier: Apache-2.0
// The parameter pages' display rules on the real main window: change marking, the unit-type
// panels, the protocol and mode handlers and the start state before any read-out.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "ConfirmedValue.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "RadioConfig.h"
#include "ui_Main.h"

namespace {
using DisplayRules = MainWindowFixture;

// The test builds its own TForm1 instead of using the fixture's form, so each control is checked
// as constructed, before any record has been read into it.
TEST_F(DisplayRules, BeforeAnyReadOutEveryControlSaysItHoldsNoValue) {
  TForm1 fresh;
  Ui::TForm1& u = *fresh.uiForTests();
  // For these list controls, "no value" means no current index, with the error text shown only as
  // the placeholder; the next two combos show the same text as their current text instead.
  for (QComboBox* combo : {u.RoamingModeComboBox, u.BaudrateComboBox2, u.FrequencyComboBox,
                           u.PowerComboBox, u.RangeComboBox, u.BannerComboBox, u.AccessModeComboBox,
                           u.ProtocolModeComboBox, u.BaseDCDComboBox}) {
    EXPECT_EQ(combo->currentIndex(), -1) << combo->objectName().toStdString();
    EXPECT_EQ(combo->placeholderText(), "Error Reading Value");
  }
  for (QComboBox* combo : {u.NetworkNumberComboBox, u.SerialPortSettingsComboBox})
    EXPECT_EQ(combo->currentText(), "Error Reading Value");
  for (QLineEdit* display : {u.HopDurationEdit, u.TransmitDelayEdit, u.BaseSlotEdit})
    EXPECT_EQ(display->text(), "Error Reading Value");
  // Number edits start at "0" rather than the error text, while the displays above carry the text
  // itself.
  for (QLineEdit* edit :
       {u.NetworkKeyEdit, u.PacketRetryEdit, u.MinimumPacketEdit, u.MaximumPacketEdit})
    EXPECT_EQ(edit->text(), "0");
  EXPECT_EQ(u.BasePanel->text(), "Error");
  EXPECT_EQ(u.RemotePanel->text(), "Error");
  EXPECT_EQ(u.StaticTextRemote->text(), "ERROR");
  // Each of these reports a confirmed value of -1, so there is not yet a read value for the change
  // marking to compare against.
  for (QObject* c : std::initializer_list<QObject*>{u.TransparentRadioButton, u.ModbusRadioButton,
                                                    u.DNP3RadioButton, u.SerialPortSettingsComboBox,
                                                    u.FrequencyComboBox, u.RangeComboBox})
    EXPECT_EQ(Confirmed(c), -1) << c->objectName().toStdString();

  // Nothing is compared until a radio has been read.
  choose(u.PowerComboBox, 1);
  // Each step here would mark a change on a window holding a read-out: a new power choice, a moved
  // hop bar and a click on the other unit-type panel.
  u.HopDurationTrackBar->setValue(100);
  QTest::mouseClick(u.BasePanel, Qt::LeftButton);
  fresh.ChangeDisplay();
  EXPECT_FALSE(isRed(u.PowerComboBox));
  EXPECT_FALSE(isRed(u.PowerLabel));
  EXPECT_FALSE(buttonsShown(fresh));
  // The timer stays off as well, so neither the edits nor ChangeDisplay start anything on a window
  // without a read-out.
  EXPECT_FALSE(fresh.SystemTimer->enabled());
}

// Each case changes one control and then restores it; the change must mark both the control and
// its label, put bold only on the label, show the buttons, and then clear completely.
TEST_F(DisplayRules, AChangeIsRedAndBoldUntilItIsChangedBack) {
  // The "back" step of each case must restore the read value, since the marks are expected to
  // clear there; for example, power index 1, network number 3, hop duration 90 and base slot 10.
  readRadio({});
  struct Case {
    const char* name;
    QWidget* control;
    QLabel* label;
    std::function<void()> change;
    std::function<void()> back;
  };
  const Case cases[] = {
      {"power", u().PowerComboBox, u().PowerLabel, [this] { choose(u().PowerComboBox, 0); },
       [this] { choose(u().PowerComboBox, 1); }},
      {"network number", u().NetworkNumberComboBox, u().NetworkNumberLabel,
       [this] { choose(u().NetworkNumberComboBox, 5); },
       [this] { choose(u().NetworkNumberComboBox, 3); }},
      {"baud rate", u().BaudrateComboBox2, u().BaudrateLabel,
       [this] { choose(u().BaudrateComboBox2, 5); }, [this] { choose(u().BaudrateComboBox2, 3); }},
      {"hop duration", u().HopDurationEdit, u().HopDurationLabel,
       [this] { u().HopDurationTrackBar->setValue(91); },
       [this] { u().HopDurationTrackBar->setValue(90); }},
      {"base slot", u().BaseSlotEdit, u().BaseSlotLabel,
       [this] { u().BaseSlotTrackBar->setValue(20); },
       [this] { u().BaseSlotTrackBar->setValue(10); }},
      {"packet retry typed", u().PacketRetryEdit, u().PacketRetryLabel,
       [this] { QTest::keyClick(u().PacketRetryEdit, '7'); },
       [this] { QTest::keyClick(u().PacketRetryEdit, Qt::Key_Backspace); }},
      {"network key by its up-down", u().NetworkKeyEdit, u().NetworkKeyLabel,
       [this] { u().NetworkKeyUpDown->stepBy(1); }, [this] { u().NetworkKeyUpDown->stepBy(-1); }},
  };
  // All cases run in one window and in order, so each must leave nothing changed, or the next
  // case's button checks would see its change.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_TRUE(isRed(c.control));
    EXPECT_TRUE(isRed(c.label));
    EXPECT_TRUE(c.label->font().bold());
    EXPECT_FALSE(c.control->font().bold()) << "the label carries the bold mark";
    EXPECT_TRUE(buttonsShown(*form));
    c.back();
    EXPECT_FALSE(isRed(c.control));
    EXPECT_FALSE(isRed(c.label));
    EXPECT_FALSE(c.label->font().bold());
    // The label's colour is compared with the application palette, which checks that the default
    // colour is restored rather than only that red is gone.
    EXPECT_EQ(c.label->palette().color(QPalette::WindowText),
              QApplication::palette(c.label).color(QPalette::WindowText));
    EXPECT_FALSE(buttonsShown(*form));
  }
  // None of these edits, or the undoing of them, may raise a message box.
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

// The buttons follow the whole set of parameters: putting power back leaves them shown while the
// banner still differs, and only the banner's return hides them.
TEST_F(DisplayRules, ButtonsStayWhileAnyParameterDiffers) {
  readRadio({});
  choose(u().PowerComboBox, 0);
  choose(u().BannerComboBox, 1);
  choose(u().PowerComboBox, 1);
  EXPECT_TRUE(buttonsShown(*form));
  EXPECT_TRUE(isRed(u().BannerLabel));
  EXPECT_FALSE(isRed(u().PowerLabel));
  choose(u().BannerComboBox, 0);
  EXPECT_FALSE(buttonsShown(*form));
}

// The PP and PM buttons have no label of their own, so the red and bold marks go on the buttons,
// and choosing PM marks both buttons of the pair.
TEST_F(DisplayRules, RouterButtonsWithoutLabelsAreBoldThemselves) {
  readRadio({});
  u().PMRadioButton->click();
  for (QWidget* w : std::initializer_list<QWidget*>{u().PPRadioButton, u().PMRadioButton}) {
    EXPECT_TRUE(isRed(w));
    EXPECT_TRUE(w->font().bold());
  }
  // PP is the read choice, so clicking it clears PM's mark and hides the buttons.
  u().PPRadioButton->click();
  EXPECT_FALSE(isRed(u().PMRadioButton));
  EXPECT_FALSE(u().PMRadioButton->font().bold());
  EXPECT_FALSE(buttonsShown(*form));
}

// On family 2, choosing Repeater Mode changes the unit type itself, not just the mode. The panels
// are renamed ROOT and REPEATER, both turn red, the repeater network control appears and Modbus
// and DNP3 are hidden.
TEST_F(DisplayRules, RepeaterModeOnFamilyTwoChangesTheUnitType) {
  readRadio({.model = 420, .family = 2, .unitType = 0});
  EXPECT_EQ(u().PPRadioButton->text(), "Standard Mode");
  EXPECT_EQ(u().PMRadioButton->text(), "Repeater Mode");
  EXPECT_FALSE(isRed(u().RemotePanel));

  u().PMRadioButton->click();
  EXPECT_TRUE(isRed(u().BasePanel));
  EXPECT_TRUE(isRed(u().RemotePanel));
  EXPECT_TRUE(u().RemotePanel->font().bold());
  EXPECT_EQ(u().BasePanel->text(), "ROOT");
  EXPECT_EQ(u().RemotePanel->text(), "REPEATER");
  EXPECT_EQ(u().StaticText8->text(), "Repeater Parameters");
  EXPECT_FALSE(u().RepeaterNetworkComboBox->isHidden());
  EXPECT_TRUE(u().ModbusRadioButton->isHidden());
  EXPECT_TRUE(u().DNP3RadioButton->isHidden());
  EXPECT_TRUE(buttonsShown(*form));

  // Moving to the root side then changes the page title and hides the base DCD control, while the
  // repeater mode stays chosen.
  QTest::mouseClick(u().BasePanel, Qt::LeftButton);
  EXPECT_EQ(u().StaticText8->text(), "Root Parameters");
  EXPECT_TRUE(u().BaseDCDComboBox->isHidden());
}

// On family 2, unit type 2 is read as a repeater. Choosing Standard Mode turns the remote panel
// into a changed REMOTE, and choosing Repeater Mode again makes it match the radio.
TEST_F(DisplayRules, AConfirmedRepeaterBackInStandardModeIsChanged) {
  readRadio({.model = 6350, .family = 2, .unitType = 2});
  EXPECT_EQ(u().RemotePanel->text(), "REPEATER");
  EXPECT_FALSE(isRed(u().RemotePanel));
  u().PPRadioButton->click();
  EXPECT_TRUE(isRed(u().RemotePanel));
  EXPECT_EQ(u().RemotePanel->text(), "REMOTE");
  EXPECT_EQ(u().StaticText8->text(), "Remote Parameters");
  EXPECT_TRUE(u().RepeaterNetworkComboBox->isHidden());
  EXPECT_FALSE(u().ModbusRadioButton->isHidden()) << "the radio has nine serial formats";
  u().PMRadioButton->click();
  EXPECT_FALSE(isRed(u().RemotePanel));
  EXPECT_FALSE(buttonsShown(*form));
}

// On family one, the router buttons leave the panel names and the title as they are: only the
// button itself is marked.
TEST_F(DisplayRules, RouterButtonsOnFamilyOneOnlyMarkTheChange) {
  readRadio({.unitType = 1});
  u().PMRadioButton->click();
  EXPECT_EQ(u().BasePanel->text(), "BASE");
  EXPECT_EQ(u().StaticText8->text(), "Base Parameters");
  EXPECT_FALSE(isRed(u().BasePanel));
  EXPECT_TRUE(isRed(u().PMRadioButton));
}

// With protocol -1 the read holds no protocol, so protocol and serial-format choices are never
// compared and no change appears at all.
TEST_F(DisplayRules, WithoutTheProtocolCommandProtocolAndFormatAreNeverRed) {
  readRadio({.protocol = -1});
  u().ModbusRadioButton->click();
  choose(u().SerialPortSettingsComboBox, 4);
  u().DNP3RadioButton->click();
  for (QWidget* w : std::initializer_list<QWidget*>{
           u().TransparentRadioButton, u().ModbusRadioButton, u().DNP3RadioButton,
           u().SerialPortSettingsComboBox, u().SerialPortSettingsLabel})
    EXPECT_FALSE(isRed(w)) << w->objectName().toStdString();
  EXPECT_FALSE(buttonsShown(*form));
}

// With protocol 0 read, choosing Modbus marks all three protocol buttons. It also disables the
// timing, packet, mode and router controls and the send button, until Transparent is chosen again.
TEST_F(DisplayRules, WithTheProtocolCommandAProtocolChoiceIsRedAndLimitsTheControls) {
  readRadio({.protocol = 0});
  u().ModbusRadioButton->click();
  for (QWidget* w : std::initializer_list<QWidget*>{u().TransparentRadioButton,
                                                    u().ModbusRadioButton, u().DNP3RadioButton})
    EXPECT_TRUE(isRed(w) && w->font().bold()) << w->objectName().toStdString();
  for (QWidget* w : std::initializer_list<QWidget*>{
           u().TransmitDelayTrackBar, u().MinimumPacketUpDown, u().MinimumPacketEdit,
           u().ProtocolModeComboBox, u().PPRadioButton, u().PMRadioButton, u().SendDataButton})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  choose(u().SerialPortSettingsComboBox, 2);
  EXPECT_TRUE(isRed(u().SerialPortSettingsLabel));

  u().TransparentRadioButton->click();
  for (QWidget* w : std::initializer_list<QWidget*>{
           u().TransmitDelayTrackBar, u().MinimumPacketUpDown, u().MinimumPacketEdit,
           u().ProtocolModeComboBox, u().PPRadioButton, u().PMRadioButton, u().SendDataButton})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
  // Transparent is the read protocol, so choosing it clears the marks as well as enabling the
  // controls again.
  EXPECT_FALSE(isRed(u().ModbusRadioButton));
}

// A new range choice counts as a change only on the 6310. For the 420 and the 6350, read here as
// family 2, the same choice leaves the label and the buttons as they are.
TEST_F(DisplayRules, RangeIsMarkedOnlyOnThe6310) {
  for (int model : {6310, 420, 6350}) {
    SCOPED_TRACE(model);
    readRadio({.model = model, .family = model == 6310 ? 1 : 2});
    choose(u().RangeComboBox, 7);
    EXPECT_EQ(isRed(u().RangeLabel), model == 6310);
    EXPECT_EQ(buttonsShown(*form), model == 6310);
  }
}

// Unit type 1 has the base panel already lowered, so clicking that panel again must neither
// restore the remote-only controls nor mark anything.
TEST_F(DisplayRules, ClickingTheSelectedPanelChangesNothing) {
  readRadio({.unitType = 1});
  // Put a remote-only control out of its base-side state to see that nothing restores it.
  u().RoamingModeComboBox->setEnabled(true);
  u().RoamingModeComboBox->setCurrentIndex(1);
  u().TransmitDelayTrackBar->setValue(7);
  // The timer is stopped, so any change seen after the click could only have come from the click.
  form->SystemTimer->setEnabled(false);
  QTest::mouseClick(u().BasePanel, Qt::LeftButton);
  EXPECT_TRUE(u().RoamingModeComboBox->isEnabled());
  EXPECT_EQ(u().RoamingModeComboBox->currentIndex(), 1);
  EXPECT_EQ(u().TransmitDelayTrackBar->value(), 7);
  EXPECT_EQ(u().BasePanel->frameShadow(), QFrame::Sunken);
  EXPECT_FALSE(isRed(u().BasePanel));
}

// Unit type 0 starts on the remote side. Remote-only edits are made and marked, then the base side
// is chosen, which must discard them.
TEST_F(DisplayRules, TheBaseSideRestoresTheRemoteOnlyValues) {
  readRadio({.unitType = 0});
  choose(u().RoamingModeComboBox, 1);
  u().TransmitDelayTrackBar->setValue(8);
  QTest::keyClick(u().MinimumPacketEdit, Qt::Key_Backspace);
  QTest::keyClick(u().MinimumPacketEdit, '5');
  choose(u().RangeComboBox, 9);
  for (QLabel* label :
       {u().RoamingModeLabel, u().TransmitDelayLabel, u().MinimumPacketLabel, u().RangeLabel})
    EXPECT_TRUE(isRed(label)) << label->objectName().toStdString();

  QTest::mouseClick(u().BasePanel, Qt::LeftButton);
  EXPECT_EQ(u().BasePanel->frameShadow(), QFrame::Sunken);
  EXPECT_EQ(u().RemotePanel->frameShadow(), QFrame::Raised);
  // Each remote-only control returns to its read value and is disabled: roaming index 0, transmit
  // delay 2, minimum packet 40 in both the arrows and the edit, and range index 3.
  EXPECT_EQ(u().RoamingModeComboBox->currentIndex(), 0);
  EXPECT_EQ(u().TransmitDelayTrackBar->value(), 2);
  EXPECT_EQ(u().MinimumPacketUpDown->value(), 40);
  EXPECT_EQ(u().MinimumPacketEdit->text(), "40");
  EXPECT_EQ(u().RangeComboBox->currentIndex(), 3);
  for (QWidget* w : std::initializer_list<QWidget*>{
           u().RoamingModeComboBox, u().TransmitDelayTrackBar, u().MinimumPacketUpDown,
           u().MinimumPacketEdit, u().RangeComboBox})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  for (QLabel* label :
       {u().RoamingModeLabel, u().TransmitDelayLabel, u().MinimumPacketLabel, u().RangeLabel})
    EXPECT_FALSE(isRed(label)) << label->objectName().toStdString();
  EXPECT_TRUE(u().BaseSlotTrackBar->isEnabled());
  EXPECT_TRUE(u().NumberofRemotesComboBox->isEnabled());
  EXPECT_EQ(u().StaticText8->text(), "Base Parameters");
  EXPECT_FALSE(u().BaseDCDComboBox->isHidden());
  EXPECT_TRUE(u().MaximumPacketEdit->isHidden());
  // The base panel is red because the unit type now differs from the read one, even though the
  // discarded edits no longer count.
  EXPECT_TRUE(isRed(u().BasePanel)) << "the unit type itself is now changed";
  EXPECT_TRUE(buttonsShown(*form));

  // Back on the remote side the base-only edits are discarded in turn.
  u().BaseSlotTrackBar->setValue(30);
  choose(u().NumberofRemotesComboBox, 12);
  QTest::mouseClick(u().RemotePanel, Qt::LeftButton);
  // Going back to the remote side drops the base-only edits: base slot 30 returns to 10 and remote
  // count 12 returns to index 4. The unit type matches the radio again, so the buttons go.
  EXPECT_EQ(u().BaseSlotTrackBar->value(), 10);
  EXPECT_EQ(u().NumberofRemotesComboBox->currentIndex(), 4);
  EXPECT_FALSE(u().BaseSlotTrackBar->isEnabled());
  EXPECT_TRUE(u().BaseDCDComboBox->isHidden());
  EXPECT_TRUE(u().RoamingModeComboBox->isEnabled());
  EXPECT_EQ(u().StaticText8->text(), "Remote Parameters");
  EXPECT_FALSE(buttonsShown(*form));
}

// On the remote side, protocol mode 2 disables the transmit delay and the minimum packet, and mode
// 0 enables them again.
TEST_F(DisplayRules, TheRemoteSideFollowsTheProtocolModeAndAccessMode) {
  readRadio({.unitType = 1});
  choose(u().ProtocolModeComboBox, 2);
  QTest::mouseClick(u().RemotePanel, Qt::LeftButton);
  EXPECT_FALSE(u().TransmitDelayTrackBar->isEnabled());
  EXPECT_FALSE(u().MinimumPacketEdit->isEnabled());
  EXPECT_TRUE(u().MaximumPacketEdit->isHidden()) << "family 1 has no maximum packet";
  choose(u().ProtocolModeComboBox, 0);
  EXPECT_TRUE(u().TransmitDelayTrackBar->isEnabled());
  EXPECT_TRUE(u().MinimumPacketUpDown->isEnabled());

  // On the 420, family 2, the maximum packet controls appear only on the remote side with access
  // mode 1; access mode 2 keeps them hidden on either side.
  readRadio({.model = 420, .family = 2, .unitType = 1});
  choose(u().AccessModeComboBox, 2);
  EXPECT_TRUE(u().MaximumPacketEdit->isHidden());
  QTest::mouseClick(u().RemotePanel, Qt::LeftButton);
  EXPECT_TRUE(u().MaximumPacketEdit->isHidden());
  choose(u().AccessModeComboBox, 1);
  for (QWidget* w : std::initializer_list<QWidget*>{u().MaximumPacketEdit, u().MaximumPacketLabel,
                                                    u().MaximumPacketUpDown})
    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
  EXPECT_TRUE(isRed(u().AccessModeLabel));
}

// A handler is set on the already running timer; it runs only if ChangeDisplay left the timer
// running.
TEST_F(DisplayRules, ChangeDisplayClearsTheHighlightWithoutTakingTheTimer) {
  readRadio({});
  // A pending restart (or a running tool) holds the one timer: an edit must not cancel it.
  bool restarted = false;
  form->SystemTimer->setInterval(30);
  form->SystemTimer->setHandler([&] {
    restarted = true;
    form->SystemTimer->setEnabled(false);
  });
  form->SystemTimer->setEnabled(true);
  // An editable combo shows what the clean-up is for: the highlight a choice leaves.
  u().NetworkNumberComboBox->setEditable(true);
  u().NetworkNumberComboBox->lineEdit()->selectAll();
  form->ChangeDisplay();
  // This waits until the handler has run, which proves the timer survived the edit.
  ASSERT_TRUE(waitFor([&] { return restarted; }));
  QLineEdit* edit = u().NetworkNumberComboBox->lineEdit();
  EXPECT_FALSE(edit->hasSelectedText());
  // Clearing the highlight leaves the cursor at the end of the text rather than at its start.
  EXPECT_EQ(edit->cursorPosition(), edit->text().size());
}

// Each row gives a family and a reported unit type, and what the panels, the title, the mode text
// and the PP label must then show.
TEST_F(DisplayRules, ShowUnitTypePresentsWhatTheRadioReported) {
  const struct {
    int family;
    int unitType;
    const char* base;
    const char* remote;
    bool baseLowered;
    const char* title;
    const char* mode;
    const char* pp;
  } rows[] = {
      {1, 1, "BASE", "REMOTE", true, "Base Parameters", "BASE", "Point-Point"},
      {1, 0, "BASE", "REMOTE", false, "Remote Parameters", "REMOTE", "Point-Point"},
      {2, 3, "ROOT", "REPEATER", true, "Root Parameters", "ROOT", "Standard Mode"},
      {2, 2, "ROOT", "REPEATER", false, "Repeater Parameters", "REPEATER", "Standard Mode"},
      {2, 0, "BASE", "REMOTE", false, "Remote Parameters", "REMOTE", "Standard Mode"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    // The family is set directly because ShowUnitType reads it from Config, not from its argument.
    form->Config.RadioFamily = row.family;
    form->ShowUnitType(row.unitType);
    EXPECT_EQ(u().BasePanel->text(), row.base);
    EXPECT_EQ(u().RemotePanel->text(), row.remote);
    EXPECT_EQ(u().BasePanel->frameShadow() == QFrame::Sunken, row.baseLowered);
    EXPECT_EQ(u().RemotePanel->frameShadow() == QFrame::Sunken, !row.baseLowered);
    EXPECT_EQ(u().StaticText8->text(), row.title);
    EXPECT_EQ(u().StaticTextRemote->text(), row.mode);
    EXPECT_EQ(u().PPRadioButton->text(), row.pp);
    // Only family 2 ties the router buttons to the unit type: types 2 and 3 check PM, and type 0
    // leaves it unchecked.
    if (row.family == 2) {
      EXPECT_EQ(u().PMRadioButton->isChecked(), row.unitType >= 2);
    }
  }
}
}  // namespace

namespace {
// A value the radio holds that a control cannot show (a transmit delay of 0A on the 0-9 bar)
// stays the radio's: the control says so, nothing is marked or written, until the user sets
// that control.
struct OutsideRow {
  const char* what;
  Field field;
  // A pointer to the row's setting in RadioConfig, used both to plant the radio's value and to
  // read the edited value back.
  Setting RadioConfig::*setting;
  // A value beyond what the row's control can display, for example 10 against the transmit delay
  // bar of 0 to 9.
  int radioValue;
  QWidget* (*control)(Ui::TForm1&);  // the control the user sets
  QWidget* (*marked)(Ui::TForm1&);   // where a change shows red
  QString (*shown)(Ui::TForm1&);     // what the user sees of the value
  // The exact text expected while the radio's value is still kept.
  const char* shownText;
  // Brings the control into range the way a user would, after which the setting must hold
  // userValue.
  void (*userSets)(Ui::TForm1&);
  int userValue;
};

// The three rows show an out-of-range value in three ways: as text in the delay edit, as the power
// list's placeholder, and as a plain "200" in the retry edit.
const OutsideRow kOutsideRows[] = {
    {"transmit delay beyond its bar", Field::TransmitDelay, &RadioConfig::transmitDelay, 10,
     [](Ui::TForm1& u) -> QWidget* { return u.TransmitDelayTrackBar; },
     [](Ui::TForm1& u) -> QWidget* { return u.TransmitDelayEdit; },
     [](Ui::TForm1& u) { return u.TransmitDelayEdit->text(); }, "10 (outside the range)",
     [](Ui::TForm1& u) { u.TransmitDelayTrackBar->setValue(5); }, 5},
    {"power beyond its list", Field::Power, &RadioConfig::power, 7,
     [](Ui::TForm1& u) -> QWidget* { return u.PowerComboBox; },
     [](Ui::TForm1& u) -> QWidget* { return u.PowerComboBox; },
     [](Ui::TForm1& u) { return u.PowerComboBox->placeholderText(); }, "7 (outside the range)",
     [](Ui::TForm1& u) {
       // setCurrentIndex alone does not emit activated, which is the user-choice signal in Qt, so
       // the signal is emitted by hand to stand for a real choice.
       u.PowerComboBox->setCurrentIndex(0);
       emit u.PowerComboBox->activated(0);
     },
     0},
    {"packet retries beyond the arrows", Field::PacketRetry, &RadioConfig::packetRetry, 200,
     [](Ui::TForm1& u) -> QWidget* { return u.PacketRetryUpDown; },
     [](Ui::TForm1& u) -> QWidget* { return u.PacketRetryEdit; },
     [](Ui::TForm1& u) { return u.PacketRetryEdit->text(); }, "200",
     [](Ui::TForm1& u) { u.PacketRetryUpDown->stepBy(-1); }, 99},
};
}  // namespace

TEST_F(DisplayRules, ARadioValueOutsideAControlsRangeIsKeptUntilTheUserSetsIt) {
  for (const OutsideRow& row : kOutsideRows) {
    SCOPED_TRACE(row.what);
    // Each row gets a fresh window so that no earlier row's edits or marks carry over.
    form = std::make_unique<TForm1>();
    form->show();
    RadioConfig read = ReadRecord({});
    (read.*row.setting).take(row.radioValue);
    // FullShow is 3 only while ShowReadout runs; the defaults are restored right after, so the
    // rest of the row runs with default preferences.
    Prefs.FullShow = 3;
    form->Config = read;
    form->ShowReadout(ReadoutResult{});
    Prefs = Preferences{};
    // The session is marked active before ChangeDisplay, the state in which the changes are
    // compared.
    form->Config.SessionActive = true;
    form->ChangeDisplay();
    // s is a reference into Config, so the later checks see what the edits do to it.
    const Setting& s = form->Config.*row.setting;

    EXPECT_FALSE(buttonsShown(*form));
    EXPECT_FALSE(Changed(form->Config, row.field));
    // The control could not show the value, yet edited still holds the radio's value, so the
    // control's own position was not written back.
    EXPECT_EQ(s.edited, row.radioValue);
    EXPECT_EQ(row.shown(u()), row.shownText);
    EXPECT_FALSE(row.control(u())->toolTip().isEmpty()) << "the control says it cannot show it";

    // Other parameters' changes leave it alone: apply would not write it.
    choose(u().NetworkNumberComboBox, 5);
    u().HopDurationTrackBar->setValue(u().HopDurationTrackBar->value() + 1);
    EXPECT_EQ(row.shown(u()), row.shownText);
    EXPECT_TRUE(buttonsShown(*form));
    EXPECT_FALSE(Changed(form->Config, row.field));
    EXPECT_EQ(s.edited, row.radioValue);

    // Only the user's own setting of the control replaces the kept value: it becomes userValue,
    // counts as changed, turns red and the warning tooltip goes.
    row.userSets(u());
    EXPECT_EQ(s.edited, row.userValue);
    EXPECT_TRUE(Changed(form->Config, row.field));
    EXPECT_TRUE(isRed(row.marked(u())));
    EXPECT_TRUE(row.control(u())->toolTip().isEmpty());
  }
}
