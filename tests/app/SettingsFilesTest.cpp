// SPDX-License-Identifier: Apache-2.0
// Settings files: saving the radio's confirmed parameters into a file the user names, loading a
// file, the start-up snapshot and the factory defaults back as edited values.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include "ConfirmedValue.h"
#include "DesktopServices.h"
#include "Main.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "SettingsText.h"
#include "TestDirectory.h"
#include "ui_Main.h"

namespace {
// Each test gets a fresh TForm1; proposed keeps the name SaveConfig offered to the save chooser,
// so a test can check which name the user was shown.
struct SettingsFiles : testing::Test {
  QString proposed;
  TForm1 form;
};
}  // namespace

TEST_F(SettingsFiles, SaveWritesTheSnapshotIntoTheChosenFileAndCancelWritesNothing) {
  // SaveConfig offers SaveFileName to the chooser as the proposed name, and the test checks that
  // proposed comes back equal to it.
  form.SaveFileName = "ql_001234";
  SetSaveFileChooser([this](const QString& name) {
    proposed = name;
    return QString("mine.cfg");
  });
  form.SaveConfig();
  EXPECT_EQ(proposed, "ql_001234");
  // The file holds exactly the text of ConfigSnapshot, with nothing added around it.
  const std::string text = readRaw("mine.cfg");
  EXPECT_EQ(text, form.ConfigSnapshot());
  // 28 commas means the snapshot has 29 comma-separated fields, the same count Replaced indexes
  // into below.
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 28);

  // A chooser that returns an empty string is a cancel: the file already there keeps "kept" and no
  // box is shown.
  SetSaveFileChooser([](const QString&) { return QString(); });
  writeRaw("mine.cfg", "kept");
  form.SaveConfig();
  EXPECT_EQ(readRaw("mine.cfg"), "kept");
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(SettingsFiles, AFileThatCannotBeWrittenIsReported) {
  // The directory does not exist, so the write fails and the save reports it in one box.
  SetSaveFileChooser([](const QString&) { return QString("no/such/dir/x.cfg"); });
  form.SaveConfig();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "File Save Error");
}

// ---- Loading settings files, the start-up snapshot and the factory defaults

namespace {
// Each helper stands in for a dialog: the choosers are replaced by lambdas that return a fixed
// name, so SaveConfig and Load1Click run without user input.
struct LoadSettings : MainWindowFixture {
  // A new window is built and shown before readRadio, so each pass of a table starts with no edits
  // or marks left by the one before.
  void reopen(const RadioSetup& s) {
    form = std::make_unique<TForm1>();
    form->show();
    readRadio(s);
  }
  void save(const QString& name) {
    SetSaveFileChooser([name](const QString&) { return name; });
    form->SaveConfig();
  }
  void load(const QString& name) {
    // An empty name here makes Load1Click behave as if its open dialog was cancelled.
    SetOpenFileChooser([name] { return name; });
    form->Load1Click();
  }
  // The tests read a sunken frame as the unit-type panel that is chosen.
  static bool lowered(const QLabel* panel) { return panel->frameShadow() == QFrame::Sunken; }
  QSlider* hop() { return u().HopDurationTrackBar; }
};

// The text with field `index` (1-based) replaced.
std::string Replaced(std::string text, int index, const std::string& value) {
  // Walks past index-1 commas. For "a,b,c,d" and index 3, start moves to 2 and then 4, and the
  // field from 4 up to the next comma at 5 is replaced, giving "a,b,X,d". On the last field find
  // returns npos, and replace clamps the length to the end of the text.
  std::size_t start = 0;
  for (int i = 1; i < index; ++i) start = text.find(',', start) + 1;
  return text.replace(start, text.find(',', start) - start, value);
}
}  // namespace

TEST_F(LoadSettings, SavedRightAfterTheReadOutLoadsBackWithNothingMarked) {
  // Five read-outs across both families and all unit types. Each is saved straight after reading,
  // so the file matches what the radio confirmed.
  const RadioSetup radios[] = {{6310, 1, kRemote},
                               {6310, 1, kBase},
                               {420, 2, kRoot},
                               {6350, 2, kRepeater},
                               {6311, 1, kRemote, -1}};
  for (const RadioSetup& r : radios) {
    reopen(r);
    save("radio.cfg");
    hop()->setValue(hop()->value() + 5);  // an edit the file takes back
    // The edit shows the buttons first, so their disappearing afterwards can only come from the
    // load.
    ASSERT_TRUE(buttonsShown(*form));
    load("radio.cfg");
    EXPECT_FALSE(buttonsShown(*form)) << r.model << " " << r.unitType;
    // 90 is the hop value each read-out gives, so the file put the confirmed value back over the
    // +5 edit.
    EXPECT_EQ(hop()->value(), 90);
    EXPECT_FALSE(isRed(u().BasePanel));
    EXPECT_TRUE(MessageBoxScript::shown().empty());
  }
}

TEST_F(LoadSettings, RootAndRepeaterFilesLoadAsRootAndRepeater) {
  const struct {
    int saved, shown;
    const char* title;
  } rows[] = {{kRoot, kBase, "Root Parameters"}, {kRepeater, kRemote, "Repeater Parameters"}};
  for (const auto& row : rows) {
    reopen({420, 2, row.saved});
    save("repeater.cfg");
    reopen({420, 2, row.shown});
    // The repeater network combo starts hidden for a base or remote radio, so seeing it after the
    // load proves the file switched the naming to ROOT/REPEATER.
    ASSERT_TRUE(u().RepeaterNetworkComboBox->isHidden());
    load("repeater.cfg");
    EXPECT_TRUE(lowered(row.saved == kRoot ? u().BasePanel : u().RemotePanel));
    EXPECT_TRUE(u().PMRadioButton->isChecked());
    EXPECT_EQ(u().BasePanel->text(), "ROOT");
    EXPECT_EQ(u().RemotePanel->text(), "REPEATER");
    EXPECT_EQ(u().StaticText8->text(), row.title);
    EXPECT_FALSE(u().RepeaterNetworkComboBox->isHidden());
    EXPECT_EQ(form->Config.unitType.edited, row.saved);
    // The base panel carries the unit-type mark in both rows, whichever panel is lowered.
    EXPECT_TRUE(isRed(u().BasePanel));
    EXPECT_TRUE(buttonsShown(*form));
  }
}

TEST_F(LoadSettings, AFileDifferingOnlyInTheBannerMarksTheBanner) {
  readRadio({});
  // Field 23 set to "1" changes only the banner. Loading it marks the banner red with a bold label
  // and leaves the network number unmarked.
  writeRaw("banner.cfg", Replaced(form->ConfigSnapshot(), 23, "1"));
  load("banner.cfg");
  EXPECT_EQ(u().BannerComboBox->currentIndex(), 1);
  EXPECT_TRUE(isRed(u().BannerComboBox));
  EXPECT_TRUE(u().BannerLabel->font().bold());
  EXPECT_FALSE(isRed(u().NetworkNumberComboBox));
  EXPECT_TRUE(buttonsShown(*form));
}

TEST_F(LoadSettings, CancelAMissingFileAndANonSettingsFileChangeNothing) {
  readRadio({});
  // A 16-byte binary file; the explicit length keeps its embedded zero bytes.
  writeRaw("binary.cfg", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // Only the first 20 characters of a snapshot, so far fewer than 29 fields.
  writeRaw("short.cfg", form->ConfigSnapshot().substr(0, 20));
  writeRaw("range.cfg", Replaced(form->ConfigSnapshot(), 14, "-2"));  // no reply reads so
  writeRaw("huge.cfg", form->ConfigSnapshot());
  // A valid snapshot followed by zeros up to 2 GB: the whole-file content is still rejected as not
  // a settings file.
  ASSERT_EQ(truncate("huge.cfg", 2'000'000'000), 0);  // sparse: takes no disk space
  const struct {
    const char* file;
    const char* message;
  } rows[] = {{"", nullptr},
              {"missing.cfg", "Cannot open file."},
              {"binary.cfg", "This is not a settings file.  Nothing was loaded."},
              {"short.cfg", "This is not a settings file.  Nothing was loaded."},
              {"range.cfg", "This is not a settings file.  Nothing was loaded."},
              {"huge.cfg", "This is not a settings file.  Nothing was loaded."}};
  for (const auto& row : rows) {
    // Each row starts from the same edits (hop 100, banner 1), so any partial load would show in
    // one of the three checks.
    hop()->setValue(100);  // the user's edit stays whatever the file holds
    u().BannerComboBox->setCurrentIndex(1);
    MessageBoxScript::clear();
    load(row.file);
    EXPECT_EQ(hop()->value(), 100) << row.file;
    EXPECT_EQ(u().BannerComboBox->currentIndex(), 1) << row.file;
    EXPECT_EQ(form->Config.hopDuration.edited, 100) << row.file;
    // The empty name is a cancelled dialog: nothing changes and no box appears.
    if (!row.message) {
      EXPECT_TRUE(MessageBoxScript::shown().empty());
      continue;
    }
    ASSERT_EQ(MessageBoxScript::shown().size(), 1u) << row.file;
    EXPECT_EQ(MessageBoxScript::shown()[0].text, row.message);
    EXPECT_EQ(MessageBoxScript::shown()[0].caption, "File Open Error");
  }
}

TEST_F(LoadSettings, AFamily2FileOnAFamily1RadioNamesWhatItLeavesInOneMessage) {
  // A family-2 root file on a family-1 remote. The three fields a family-1 radio cannot take are
  // named in a single box, and they keep the radio's values.
  reopen({420, 2, kRoot});
  save("root.cfg");
  reopen({6310, 1, kRemote});
  load("root.cfg");
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  const QString text = MessageBoxScript::shown()[0].text;
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Load Settings");
  for (const char* name : {"Unit Type", "Point-Point / Point-MultiPoint", "Access Mode"})
    EXPECT_TRUE(text.contains(name)) << name;
  EXPECT_TRUE(lowered(u().RemotePanel));
  EXPECT_TRUE(u().PPRadioButton->isChecked());
  EXPECT_TRUE(u().RepeaterNetworkComboBox->isHidden());
  EXPECT_FALSE(isRed(u().BasePanel));
  // No button shows because every other field of the file equals this radio's confirmed values.
  EXPECT_FALSE(buttonsShown(*form)) << "everything else equals this radio's values";
}

TEST_F(LoadSettings, RecoverAsksThenOkRestoresTheStartUpValuesAndCancelChangesNothing) {
  readRadio({});
  // InitialConfigText is still empty, so Recover shows no question at all.
  form->DisplayRecover();
  EXPECT_TRUE(MessageBoxScript::shown().empty()) << "no start-up values to go back to yet";

  form->InitialConfigText = form->ConfigSnapshot();
  hop()->setValue(120);
  // Cancel keeps the edit to 120 and its marks. The later OK puts back the start-up value 90 and
  // clears them.
  MessageBoxScript::setNextAnswer(IDCANCEL);
  u().RecoverButton->click();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Restore settings");
  EXPECT_EQ(MessageBoxScript::shown()[0].buttons, MB_OKCANCEL);
  EXPECT_TRUE(MessageBoxScript::shown()[0].text.startsWith(
      "Do you want to display the settings read when the wizard was started?\n\n"));
  EXPECT_EQ(hop()->value(), 120);
  EXPECT_TRUE(buttonsShown(*form));

  MessageBoxScript::setNextAnswer(IDOK);
  u().RecoverButton->click();
  EXPECT_EQ(hop()->value(), 90);
  EXPECT_FALSE(buttonsShown(*form));
}

TEST_F(LoadSettings, LoadAndRecoverLoadNothingWhenARestartEndedTheSessionDuringTheirDialog) {
  readRadio({});
  const std::string banner = Replaced(form->ConfigSnapshot(), 23, "1");
  writeRaw("banner.cfg", banner);
  form->InitialConfigText = banner;
  // A restart (the automatic one after a line comes back runs from a timer) ends the session
  // while the open dialog waits for the user.
  SetOpenFileChooser([this] {
    // The session ends while the open dialog is up. Load1Click must then apply nothing, so the
    // banner stays at 0 instead of the file's 1.
    form->Config.SessionActive = false;
    return QString("banner.cfg");
  });
  form->Load1Click();
  EXPECT_EQ(form->Config.banner.edited, 0);
  EXPECT_EQ(u().BannerComboBox->currentIndex(), 0);

  // Recover's question as a real box, answered OK by the user after the restart began.
  form->Config.SessionActive = true;
  // Scripted boxes are turned off, so Recover shows a real modal QMessageBox. The zero-delay timer
  // runs inside its event loop, ends the session, then clicks OK. begin() turns scripting back on,
  // and answered proves a box was really found.
  MessageBoxScript::end();
  bool answered = false;
  QTimer::singleShot(0, form.get(), [this, &answered] {
    form->Config.SessionActive = false;
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      box->button(QMessageBox::Ok)->click();
      answered = true;
    }
  });
  form->DisplayRecover();
  MessageBoxScript::begin();
  EXPECT_TRUE(answered);
  EXPECT_EQ(form->Config.banner.edited, 0);
  EXPECT_EQ(u().BannerComboBox->currentIndex(), 0);
}

TEST_F(LoadSettings, DefaultOnAFamily1BaseMarksTheUnitTypeAndTheRemotesAndTwiceIsOnce) {
  // Default on a family-1 base sets the unit type to remote, which differs from the radio and so
  // marks the base panel. The remotes combo goes to 62 and the hop to 144, shown as "10.00".
  readRadio({6310, 1, kBase});
  u().DefaultButton->click();
  EXPECT_TRUE(form->Config.DefaultsPending);
  EXPECT_TRUE(lowered(u().RemotePanel));
  EXPECT_EQ(u().RemotePanel->text(), "REMOTE");
  EXPECT_TRUE(isRed(u().BasePanel));
  EXPECT_TRUE(isRed(u().NumberofRemotesComboBox));
  EXPECT_EQ(u().NumberofRemotesComboBox->currentIndex(), 62);
  EXPECT_EQ(hop()->value(), 144);
  EXPECT_EQ(u().HopDurationEdit->text(), "10.00");
  EXPECT_TRUE(u().PMRadioButton->isChecked());
  EXPECT_TRUE(u().RepeaterNetworkComboBox->isHidden());
  EXPECT_TRUE(buttonsShown(*form));
  // The snapshot still equals the read record, so defaults change only edited values.
  EXPECT_EQ(form->ConfigSnapshot(), ConfigSnapshot(ReadRecord({6310, 1, kBase})))
      << "the radio's values stay confirmed";

  // Encodes each combo's index and red mark, then the hop value and the base panel's mark, for
  // example "62r,...,144r". Comparing two such strings shows whether a second Default changed
  // anything.
  auto state = [this] {
    std::string s;
    for (QComboBox* box : {u().NumberofRemotesComboBox, u().PowerComboBox, u().BannerComboBox,
                           u().NetworkNumberComboBox, u().BaudrateComboBox2})
      s += std::to_string(box->currentIndex()) + (isRed(box) ? "r," : ",");
    return s + std::to_string(hop()->value()) + (isRed(u().BasePanel) ? "r" : "");
  };
  const std::string once = state();
  u().DefaultButton->click();
  EXPECT_EQ(state(), once);
  EXPECT_TRUE(form->Config.DefaultsPending);
}
