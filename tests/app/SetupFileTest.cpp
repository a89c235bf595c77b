// SPDX-License-Identifier: Apache-2.0
// The saved setup on the main window: what SaveSetup writes from the controls and what
// LoadSetup puts back, including damaged files.
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include "CommPort.h"
#include "Main.h"
#include "MessageBox.h"
#include "RuvUruPage.h"
#include "SavedSetup.h"
#include "TestDirectory.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
struct SetupFile : testing::Test {
  void SetUp() override {
    form = std::make_unique<TForm1>();
    // t is the terminal page's generated UI, replaced whenever form is rebuilt.
    t = form->RuvUru->uiForTests();
  }
  // The main window's session: line settings.
  CommSettingsRecord& settings() { return form->session().CommSettings(); }
  // Every saved control away from its design-time state.
  void changeEverything() {
    form->uiForTests()->ShowCommErrors->setChecked(true);
    form->uiForTests()->CommBootup->setChecked(false);
    form->uiForTests()->RunDIVIZAV->setChecked(true);
    form->uiForTests()->ObeyCTS->setChecked(false);
    form->uiForTests()->SingleTransmit->setChecked(true);
    form->uiForTests()->ShowBiDirectionalBar1->setChecked(false);
    form->uiForTests()->ShowReceiveBar1->setChecked(true);
    t->EchoCheckBox->setChecked(true);
    t->BinaryCheckBox->setChecked(false);
    t->HexCheckBox->setChecked(true);
    t->TransmitEdit->setText("Hello");
    // Index 2 is saved as the digit '2', the file's last byte.
    t->CommPortComboBox->setCurrentIndex(2);
    // Defaults are filled in first, then three fields are changed, so a loaded record can be told
    // apart from both the defaults and an empty one.
    DefaultCommSettings(settings());
    settings().BaudRate = 19200;
    settings().ByteSize = 7;
    settings().Parity = EVENPARITY;
  }
  std::unique_ptr<TForm1> form;
  Ui::RuvUruPage* t = nullptr;
};
}  // namespace

TEST_F(SetupFile, SaveWritesTheControlsInTheFileLayout) {
  changeEverything();
  form->SaveSetup();
  const std::string bytes = readRaw(kSetupFileName);
  // One length byte, 28 settings bytes, 4 flag bytes, a zero byte, "Hello", a zero byte, then the
  // port digit: 40 bytes.
  ASSERT_EQ(bytes.size(), 1u + 28 + 4 + 1 + 5 + 1 + 1);
  // The first byte gives the length of the settings block that follows, 28.
  EXPECT_EQ(bytes[0], 28);
  const CommSettingsBytes dcb = SerialiseCommSettings(settings());
  EXPECT_EQ(bytes.substr(1, 28), std::string(dcb.begin(), dcb.end()));
  // Show Comm Errors + SEM/SNAP; Single Transmit; Receive Bar; Echo + Hex.
  EXPECT_EQ(bytes.substr(29, 4), std::string("\x05\x02\x02\x05", 4));
  // After the flags come a zero byte, the transmit text, a terminating zero and the port index as
  // one ASCII digit.
  EXPECT_EQ(bytes.substr(33), std::string("\0Hello\0"
                                          "2",
                                          8));
}

TEST_F(SetupFile, MenuItemAndToolButtonBothSave) {
  // The menu action and the tool button both lead to SaveSetup. The file is removed before each
  // pass, so the second cannot read what the first wrote.
  for (auto save : {std::function<void()>([this] { form->uiForTests()->SaveSettings->trigger(); }),
                    std::function<void()>([this] {
                      QTest::mouseClick(form->uiForTests()->SaveConfigSpeedButton, Qt::LeftButton);
                    })}) {
    std::remove(kSetupFileName);
    t->TransmitEdit->setText("abc");
    save();
    EXPECT_EQ(DecodeSavedSetup(readRaw(kSetupFileName)).setup.transmitText, "abc");
  }
}

TEST_F(SetupFile, SavedSetupLoadsBackOntoFreshControls) {
  changeEverything();
  const CommSettingsRecord saved = settings();
  form->SaveSetup();
  // A new form and an empty record, so every value checked afterwards can only have come from the
  // file.
  form = std::make_unique<TForm1>();
  t = form->RuvUru->uiForTests();
  settings() = CommSettingsRecord{};
  MessageBoxScript::clear();

  ASSERT_TRUE(form->LoadSetup());
  EXPECT_EQ(settings(), saved);
  // The rate and data bits are kept in each combo's "tag" property as well as in the record.
  EXPECT_EQ(t->BaudRateComboBox->property("tag").toInt(), 19200);
  EXPECT_EQ(t->DataBitComboBox->property("tag").toInt(), 7);
  EXPECT_EQ(t->CommPortComboBox->currentIndex(), 2);
  EXPECT_EQ(t->CommPortComboBox->property("tag").toInt(), 2);
  EXPECT_TRUE(form->uiForTests()->ShowCommErrors->isChecked());
  EXPECT_FALSE(form->uiForTests()->CommBootup->isChecked());
  EXPECT_TRUE(form->uiForTests()->RunDIVIZAV->isChecked());
  EXPECT_FALSE(form->uiForTests()->ObeyCTS->isChecked());
  EXPECT_TRUE(form->uiForTests()->SingleTransmit->isChecked());
  EXPECT_FALSE(form->uiForTests()->ShowBiDirectionalBar1->isChecked());
  EXPECT_TRUE(form->uiForTests()->ShowReceiveBar1->isChecked());
  EXPECT_TRUE(t->EchoCheckBox->isChecked());
  EXPECT_FALSE(t->BinaryCheckBox->isChecked());
  EXPECT_TRUE(t->HexCheckBox->isChecked());
  EXPECT_EQ(t->TransmitEdit->text(), "Hello");
  EXPECT_TRUE(MessageBoxScript::shown().empty()) << "loading a mark is not a click on it";
}

TEST_F(SetupFile, DamagedFilesTable) {
  changeEverything();
  form->SaveSetup();
  const std::string good = readRaw(kSetupFileName);
  std::string marvolin = good;
  // Offset 33 is L+5, with L the 28 in byte 0: the zero byte before the text. With it set to 1 the
  // load fails, and the edit shows "Marvolin", not "untouched".
  marvolin[28 + 5] = 1;
  std::string com8 = good;
  // The digit is a 0-based index, so '7' selects the eighth port, COM8.
  com8.back() = '7';
  std::string badDigit = good;
  badDigit.back() = 'x';
  std::string com10 = good;
  // '9' is index 9, one past the last of nine entries (0 to 8).
  com10.back() = '9';  // names no entry of the nine-port list
  struct Row {
    const char* what;
    std::string bytes;
    bool result;
    int portIndex;  // -1: left as it was
    const char* text;
    off_t size = 0;  // when set, the file is stretched (sparse) to this size
  } rows[] = {
      {"byte L+5 not zero", marvolin, false, -1, "Marvolin"},
      {"digit 7 selects COM8", com8, true, 7, "Hello"},
      {"no digit: first port", badDigit, false, 0, "Hello"},
      {"digit past the list: first port", com10, false, 0, "Hello"},
      {"cut inside the settings", good.substr(0, 20), false, -1, "untouched"},
      {"cut before the port", good.substr(0, good.size() - 1), false, -1, "untouched"},
      {"empty", "", false, -1, "untouched"},
      {"a whole setup stretched to 2 GB", good, false, -1, "untouched", 2'000'000'000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Every row starts on a fresh form with "untouched" text and port 4, so whatever the load
    // changed or left stands out.
    form = std::make_unique<TForm1>();
    t = form->RuvUru->uiForTests();
    t->TransmitEdit->setText("untouched");
    t->CommPortComboBox->setCurrentIndex(4);
    writeRaw(kSetupFileName, r.bytes);
    if (r.size) {
      // truncate lengthens the file with zeros without writing them, so a good setup becomes a 2
      // GB file.
      ASSERT_EQ(truncate(kSetupFileName, r.size), 0);
    }
    settings() = CommSettingsRecord{};
    EXPECT_EQ(form->LoadSetup(), r.result);
    EXPECT_EQ(t->TransmitEdit->text(), r.text);
    // A rejected file leaves no line settings and no saved rate for the scan.
    EXPECT_EQ(settings().BaudRate != 0, r.result);
    // The same rule holds for the rate kept in the baud combo's tag.
    EXPECT_EQ(t->BaudRateComboBox->property("tag").toUInt() != 0, r.result);
    EXPECT_EQ(t->CommPortComboBox->currentIndex(), r.portIndex < 0 ? 4 : r.portIndex);
  }
}

TEST_F(SetupFile, TheLongestTransmitTextTheEditHoldsLoadsBack) {
  changeEverything();
  // The edit may keep fewer than 100000 characters; longest is however many it held, and that many
  // must come back.
  t->TransmitEdit->setText(QString(100000, 'x'));
  const int longest = t->TransmitEdit->text().size();
  form->SaveSetup();
  form = std::make_unique<TForm1>();
  t = form->RuvUru->uiForTests();
  ASSERT_TRUE(form->LoadSetup());
  EXPECT_EQ(t->TransmitEdit->text().size(), longest);
}

TEST_F(SetupFile, MissingFileLoadsNothing) {
  // With no file, LoadSetup returns false and the design-time values remain, such as "Marvolin"
  // and CommBootup checked.
  EXPECT_FALSE(form->LoadSetup());
  EXPECT_EQ(t->TransmitEdit->text(), "Marvolin");
  EXPECT_TRUE(form->uiForTests()->CommBootup->isChecked());
}

TEST_F(SetupFile, SavingReplacesTheFileWhole) {
  writeRaw(kSetupFileName, std::string(500, 'x'));
  form->SaveSetup();
  const std::string bytes = readRaw(kSetupFileName);
  EXPECT_EQ(DecodeSavedSetup(bytes).state, SetupDecode::Ok);
  // With default controls the text is the 8-character "Marvolin", so the file is 44 bytes. None of
  // the 500 bytes written before survive past them.
  EXPECT_EQ(bytes.size(), 1u + 28 + 4 + 1 + 8 + 1 + 1);
}
