// SPDX-License-Identifier: Apache-2.0
// The Properties dialog driven as a user would: keys into the spinners, clicks on the buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "Config.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "TestDirectory.h"

namespace {

// The guard is declared before the form, so the form is destroyed first and any preference it
// touches on the way out is still inside the guard's lifetime.
class ConfigFormTest : public testing::Test {
 protected:
  PrefsGuard prefs;
  // Showing the dialog is what loads the current preferences into its controls, so each test
  // starts from an open form.
  void SetUp() override { form.show(); }
  QLineEdit* edit(const char* name) { return form.findChild<QLineEdit*>(name); }
  QSpinBox* spinner(const char* name) { return form.findChild<QSpinBox*>(name); }
  QPushButton* button(const char* name) { return form.findChild<QPushButton*>(name); }
  // Typing goes into the spinner's inner line edit as key clicks, so the spinner parses and clamps
  // the text exactly as it would for a user.
  void typeInto(QSpinBox* spinner, const QString& text) {
    QLineEdit* line = spinner->findChild<QLineEdit*>();
    // Selecting first makes the typed text replace the shown value; without it, "70" typed over
    // "55" would give "5570".
    line->selectAll();
    QTest::keyClicks(line, text);
  }
  TConfigForm form;
};
}  // namespace

TEST_F(ConfigFormTest, ControlsStartAtTheDefaultsWithTheirRanges) {
  EXPECT_EQ(form.windowTitle(), "QLWizard Properties");
  // Field order matches the ini keys written on OK: BiDirectionalHigh, BiDirectionalMedium,
  // ReceiveHigh, ReceiveMedium, RFToolsInterval, RSSIMarginal, RSSIPoor.
  EXPECT_EQ(form.thresholds(), (Thresholds{55, 40, 55, 40, 1000, 60, 80}));
  EXPECT_EQ(spinner("KDIntervalUpDown")->minimum(), 1000);
  EXPECT_EQ(spinner("KDIntervalUpDown")->maximum(), 20000);
  EXPECT_EQ(spinner("KDIntervalUpDown")->singleStep(), 500);
  EXPECT_EQ(spinner("RSSILowUpDown")->maximum(), 100);
  // Each spinner's edit carries the edit's name and shows the position.
  EXPECT_EQ(edit("Edit1")->parent(), spinner("KD6HighUpDown"));
  EXPECT_EQ(edit("Edit5")->parent(), spinner("RSSIMediumUpDown"));
  EXPECT_EQ(edit("Edit7")->text(), "1000");
  // The global points at the live dialog while it exists, which is how CurrentThresholds finds
  // values still being edited.
  EXPECT_EQ(ConfigForm, &form);
  // A default-constructed Thresholds equals the seven values checked above.
  EXPECT_EQ(CurrentThresholds(), Thresholds{});
}

TEST_F(ConfigFormTest, OkWritesTheSevenValuesAndKeepsEveryOtherByte) {
  // The comment line, its bare LF ending, and the unknown and unrelated keys must all survive byte
  // for byte.
  const std::string before =
      "ErrorLevel=12\r\nBiDirectionalHigh=55\r\n; hand note\nBiDirectionalMedium=40\r\n"
      "ReceiveHigh=55\r\nReceiveMedium=40\r\nRFToolsInterval=1000\r\nRSSIMarginal=-60\r\n"
      "RSSIPoor=-80\r\nFullShow=2\r\nunknown=line\r\n";
  writeRaw("init.ini", before);
  typeInto(spinner("KD6HighUpDown"), "70");
  // One step up from 1000 with step 500 gives 1500.
  QTest::keyClick(spinner("KDIntervalUpDown"), Qt::Key_Up);
  // Spinner positions are positive while the file stores negated values, so 80 stepped down to 79
  // is written as RSSIPoor=-79.
  QTest::keyClick(spinner("RSSILowUpDown"), Qt::Key_Down);
  QTest::mouseClick(button("Button1"), Qt::LeftButton);

  EXPECT_EQ(readRaw("init.ini"),
            "ErrorLevel=12\r\nBiDirectionalHigh=70\r\n; hand note\nBiDirectionalMedium=40\r\n"
            "ReceiveHigh=55\r\nReceiveMedium=40\r\nRFToolsInterval=1500\r\nRSSIMarginal=-60\r\n"
            "RSSIPoor=-79\r\nFullShow=2\r\nunknown=line\r\n");
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // A successful save shows no message box.
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(ConfigFormTest, CancelKeepsTheChangedThresholdInUseButTheFileUnchanged) {
  const std::string before = DefaultIniText();
  writeRaw("init.ini", before);
  typeInto(spinner("KD1MediumUpDown"), "33");
  QTest::mouseClick(button("Button2"), Qt::LeftButton);

  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_EQ(readRaw("init.ini"), before);
  // Cancel closes without writing, yet the edited spinner value is still what CurrentThresholds
  // reports afterwards.
  EXPECT_EQ(CurrentThresholds().KD1Medium, 33);
}

TEST_F(ConfigFormTest, DefaultResetsTheSpinnersWithoutTouchingTheFile) {
  writeRaw("init.ini", "BiDirectionalHigh=90\r\n");
  // Set to non-default values first so that Default has something to reset.
  form.setThresholds({90, 80, 70, 60, 5000, 30, 20});
  QTest::mouseClick(button("Button3"), Qt::LeftButton);

  EXPECT_EQ(form.thresholds(), Thresholds{});
  EXPECT_EQ(edit("Edit1")->text(), "55");
  EXPECT_TRUE(form.isVisible());
  // Default only moves the controls; the dialog stays open and nothing is written until OK.
  EXPECT_EQ(readRaw("init.ini"), "BiDirectionalHigh=90\r\n");
}

TEST_F(ConfigFormTest, OkWithoutTheFileReportsItAndStaysOpen) {
  QTest::mouseClick(button("Button1"), Qt::LeftButton);

  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "Unable to find ini file.");
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "INI error");
  EXPECT_TRUE(form.isVisible());
  // A missing file is reported rather than created.
  EXPECT_FALSE(std::filesystem::exists("init.ini"));
}

TEST_F(ConfigFormTest, OkOnAnUnreadableFileWritesNothing) {
  // A directory at the ini path makes the read fail, which is reported with a different caption
  // from the missing-file case.
  std::filesystem::create_directory("init.ini");
  QTest::mouseClick(button("Button1"), Qt::LeftButton);

  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "INI File Corrupted");
  EXPECT_TRUE(form.isVisible());
  // The failed read leaves the path as it was; no file replaces the directory.
  EXPECT_TRUE(std::filesystem::is_directory("init.ini"));
}

TEST_F(ConfigFormTest, OkOnAFileMissingThresholdKeysAddsThem) {
  writeRaw("init.ini", "ErrorLevel=3\r\nReceiveHigh=50\r\n");
  QTest::mouseClick(button("Button1"), Qt::LeftButton);

  // A key already present is rewritten in place (ReceiveHigh 50 becomes 55), and the missing keys
  // are appended after the existing lines in key order, each ending with CRLF.
  EXPECT_EQ(readRaw("init.ini"),
            "ErrorLevel=3\r\nReceiveHigh=55\r\nBiDirectionalHigh=55\r\nBiDirectionalMedium=40\r\n"
            "ReceiveMedium=40\r\nRFToolsInterval=1000\r\nRSSIMarginal=-60\r\nRSSIPoor=-80\r\n");
  EXPECT_FALSE(form.isVisible());
}

TEST_F(ConfigFormTest, SpinnersHoldPositionsWithinTheirRanges) {
  // Out-of-range positions are clamped: 170 and 101 to the maximum 100, -5 to 0, and an interval
  // of 0 to its minimum 1000.
  form.setThresholds({170, -5, 55, 40, 0, 60, 101});
  EXPECT_EQ(form.thresholds(), (Thresholds{100, 0, 55, 40, 1000, 60, 100}));
  // Typed values are not snapped to the 500 step, so 12345 is kept as typed.
  typeInto(spinner("KDIntervalUpDown"), "12345");
  EXPECT_EQ(spinner("KDIntervalUpDown")->value(), 12345);
  EXPECT_EQ(edit("Edit7")->text(), "12345");  // no thousands separator
}

// "Scan all ports at once" and "End replies at the radio's prompt": keys a new file lacks.
TEST_F(ConfigFormTest, OptionalSwitchesShowThePreferenceAndOkStoresIt) {
  const struct {
    const char* box;
    const char* text;
    const char* key;
    // The member pointer lets one loop body read and set either preference.
    int Preferences::*field;
  } switches[] = {
      {"ScanAllPortsCheckBox", "Scan all ports at once",
       "ScanAllPorts=", &Preferences::ScanAllPorts},
      {"FastRepliesCheckBox", "End replies at the radio's prompt",
       "FastReplies=", &Preferences::FastReplies},
  };
  for (const auto& s : switches) {
    SCOPED_TRACE(s.box);
    // Each pass starts from default preferences so the previous switch's state does not leak in.
    Prefs = Preferences{};
    QCheckBox* box = form.findChild<QCheckBox*>(s.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), s.text);
    // Hiding and showing again reloads the box from Prefs.
    form.hide();
    form.show();
    EXPECT_FALSE(box->isChecked()) << "off by default";

    // Opened again with the preference on, the box shows it; Cancel keeps the file as it was.
    writeRaw("init.ini", DefaultIniText());
    form.hide();
    // The preference is changed while the dialog is hidden, so the next show must pick it up.
    Prefs.*s.field = 1;
    form.show();
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(button("Button2"), Qt::LeftButton);
    EXPECT_EQ(readRaw("init.ini"), DefaultIniText());

    // OK with the box on writes the key and puts the preference in use; the other key stays
    // out of the file.
    Prefs.*s.field = 0;
    form.show();
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    // The default file lacks the key, so OK appends it with the box's state.
    EXPECT_EQ(readRaw("init.ini"), DefaultIniText() + s.key + "1\r\n");
    EXPECT_EQ(Prefs.*s.field, 1);

    // Default turns it off again; OK writes that.
    form.show();
    QTest::mouseClick(button("Button3"), Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    QTest::mouseClick(button("Button1"), Qt::LeftButton);
    // The key now exists, so it is rewritten in place as 0 rather than appended again.
    EXPECT_EQ(readRaw("init.ini"), DefaultIniText() + s.key + "0\r\n");
    EXPECT_EQ(Prefs.*s.field, 0);
  }
}

TEST_F(ConfigFormTest, LanguageOffersEachTranslationAndOkStoresTheChoice) {
  auto* box = form.findChild<QComboBox*>("LanguageComboBox");
  ASSERT_NE(box, nullptr);
  ASSERT_EQ(box->count(), 3);
  EXPECT_EQ(box->itemText(0), "System language");
  EXPECT_EQ(box->itemText(1), "English");
  EXPECT_EQ(box->itemText(2), "Deutsch");

  // A file without the key keeps its bytes while the system's language stays chosen.
  writeRaw("init.ini", DefaultIniText());
  form.show();
  // Index 0 is the system language, which is chosen when Prefs.Language is empty.
  EXPECT_EQ(box->currentIndex(), 0);
  QTest::mouseClick(button("Button1"), Qt::LeftButton);
  // With the system language chosen and no Language key present, OK adds nothing.
  EXPECT_EQ(readRaw("init.ini"), DefaultIniText());

  form.show();
  box->setCurrentIndex(2);
  QTest::mouseClick(button("Button1"), Qt::LeftButton);
  EXPECT_EQ(readRaw("init.ini"), DefaultIniText() + "Language=de\r\n");
  EXPECT_EQ(Prefs.Language, "de");

  // Shown again it says so; Default goes back to the system's language.
  form.show();
  EXPECT_EQ(box->currentIndex(), 2);
  QTest::mouseClick(button("Button3"), Qt::LeftButton);
  QTest::mouseClick(button("Button1"), Qt::LeftButton);
  // Once the key exists, going back to the system language writes it with an empty value instead
  // of removing it.
  EXPECT_EQ(readRaw("init.ini"), DefaultIniText() + "Language=\r\n");
  EXPECT_EQ(Prefs.Language, "");
}

TEST(ConfigFormLifetime, WithoutADialogTheThresholdsAreTheDefaults) {
  {
    TConfigForm form;
    form.setThresholds({1, 2, 3, 4, 1500, 6, 7});
    // CurrentThresholds reads the live dialog, so a value that was set shows at once.
    EXPECT_EQ(CurrentThresholds().KD6High, 1);
  }
  // Destroying the dialog clears the global, after which CurrentThresholds falls back to the
  // defaults.
  EXPECT_EQ(ConfigForm, nullptr);
  EXPECT_EQ(CurrentThresholds(), Thresholds{});
}
