// SPDX-License-Identifier: Apache-2.0
// Loading init.ini into the preferences and the dialog, and File > "&Reload INI".
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Config.h"
#include "LoadPreferences.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "TestDirectory.h"

namespace {

// Replaces only the first occurrence. The text must contain from: a find result of npos makes
// replace throw std::out_of_range and fail the test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Looks a child up by object name. When it is absent, a non-fatal failure naming it is recorded,
// and whatever findChild gave is returned.
template <typename T>
T* child(QObject* parent, const char* name) {
  T* found = parent->findChild<T*>(name);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// The guard is declared before the form, so it is built first and destroyed last. The tests check
// that LoadPreferences, called without arguments, updates this form's spinners and thresholds.
class LoadPreferencesTest : public testing::Test {
 protected:
  PrefsGuard prefs;
  TConfigForm form;
};
}  // namespace

// Preferences and thresholds are first set to values no new file holds, so each expectation shows
// the loader overwrote them. For example, the interval 5000 must come back as the default 1000.
TEST_F(LoadPreferencesTest, MissingFileIsCreatedWithTheDefaults) {
  Prefs.ErrorLevel = 50;
  Prefs.SEM = 1;
  Prefs.RFToolsOnly = 1;
  form.setThresholds({1, 2, 3, 4, 5000, 6, 7});

  std::optional<PreferencePages> pages = LoadPreferences();

  EXPECT_EQ(readRaw("init.ini"), DefaultIniText());
  EXPECT_EQ(form.thresholds(), (Thresholds{55, 40, 55, 40, 1000, 60, 80}));
  EXPECT_EQ(Prefs, NewFilePreferences(1));  // RFToolsOnly keeps its value
  ASSERT_TRUE(pages);
  EXPECT_TRUE(pages->parameterPages);
  EXPECT_FALSE(pages->ruvUru);
  EXPECT_FALSE(std::filesystem::exists("logfile.dat"));  // nothing is logged
}

// Each replaced key tests one path. BiDirectionalHigh reaches the KD6High spinner, and ErrorLevel
// reaches both the preference and the log. FullShow=3 shows the RuvUru page, and IORadio=1 selects
// the IORadio variant.
TEST_F(LoadPreferencesTest, ExistingFileFillsPreferencesAndSpinnersAndLogsTheLevel) {
  std::string text = replaced(DefaultIniText(), "BiDirectionalHigh=55", "BiDirectionalHigh=70");
  text = replaced(text, "ErrorLevel=0", "ErrorLevel=5");
  text = replaced(text, "RSSIPoor=-80", "RSSIPoor=-200");  // beyond the spinner's range
  text = replaced(text, "FullShow=0", "FullShow=3");
  text = replaced(text, "AutoDetect=1", "AutoDetect=0");
  text = replaced(text, "IORadio=0", "IORadio=1");
  writeRaw("init.ini", text);

  std::optional<PreferencePages> pages = LoadPreferences();

  EXPECT_EQ(child<QSpinBox>(&form, "KD6HighUpDown")->value(), 70);
  // QSpinBox clamps setValue to its range, so the file's 200 shows as the spinner's maximum of
  // 100.
  EXPECT_EQ(child<QSpinBox>(&form, "RSSILowUpDown")->value(), 100);
  EXPECT_EQ(Prefs.ErrorLevel, 5);
  EXPECT_EQ(Prefs.AutoDetect, 0);
  EXPECT_EQ(CurrentRadioVariant(), RadioVariant::IORadio);
  ASSERT_TRUE(pages);
  EXPECT_FALSE(pages->parameterPages);  // IORadio forces RF tools only
  EXPECT_TRUE(pages->ruvUru);
  EXPECT_NE(readRaw("logfile.dat").find("\r\nError Level: 5\r\n"), std::string::npos);
  // The file still holds exactly what was written, so the clamped spinner value is not written
  // back into it.
  EXPECT_EQ(readRaw("init.ini"), text);
}

// Each row makes init.ini something the loader cannot read as text: a directory, or a file that
// truncate extends with zeros to 2 000 000 000 bytes.
TEST_F(LoadPreferencesTest, UnreadableOrOversizedFileIsReportedAndChangesNothing) {
  const struct {
    const char* what;
    std::function<void()> make;
  } rows[] = {
      {"a directory", [] { std::filesystem::create_directory("init.ini"); }},
      {"2 GB (sparse)",
       [] {
         writeRaw("init.ini", "ErrorLevel=3\r\n");
         ASSERT_EQ(truncate("init.ini", 2'000'000'000), 0);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // remove_all removes both the directory and the file that an earlier row leaves behind.
    std::filesystem::remove_all("init.ini");
    row.make();
    MessageBoxScript::clear();
    Prefs.ErrorLevel = 42;
    form.setThresholds({1, 2, 3, 4, 5000, 6, 7});

    // A failed load returns an empty optional after exactly one message box. It leaves the preset
    // ErrorLevel and thresholds untouched.
    EXPECT_FALSE(LoadPreferences());

    ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
    EXPECT_EQ(MessageBoxScript::shown()[0].text, "Error.  Please close program and try again");
    EXPECT_EQ(MessageBoxScript::shown()[0].caption, "INI File Corrupted");
    EXPECT_EQ(Prefs.ErrorLevel, 42);
    EXPECT_EQ(form.thresholds(), (Thresholds{1, 2, 3, 4, 5000, 6, 7}));
    EXPECT_TRUE(std::filesystem::exists("init.ini")) << "left for the user";
  }
}

// The RuvUru tab is hidden first so that the second reload must show it. The first write sets
// RFToolsOnly=1 with FullShow=0, which hides the three parameter pages and RuvUru.
TEST(ReloadIni, MenuItemBringsBackTheFileValueAndSetsThePages) {
  const PrefsGuard prefs;
  TForm1 main;
  ASSERT_NE(ConfigForm, nullptr);
  QTabWidget* pages = child<QTabWidget>(&main, "PageControl1");
  const int ruvUru = pages->indexOf(child<QWidget>(&main, "RuvUruTab"));
  const QWidget* parameterPages[] = {child<QWidget>(&main, "ParametersPage"),
                                     child<QWidget>(&main, "NetworkPage"),
                                     child<QWidget>(&main, "ProtocolPage")};
  pages->setTabVisible(ruvUru, false);
  EXPECT_EQ(child<QAction>(&main, "ReloadINI1")->text(), "&Reload INI");

  std::string text = replaced(DefaultIniText(), "ReceiveHigh=55", "ReceiveHigh=65");
  writeRaw("init.ini", replaced(text, "RFToolsOnly=0", "RFToolsOnly=1"));
  child<QAction>(&main, "ReloadINI1")->trigger();
  EXPECT_EQ(CurrentThresholds().KD1High, 65);
  for (const QWidget* page : parameterPages)
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(page)));
  EXPECT_FALSE(pages->isTabVisible(ruvUru));

  // A change left with Cancel stays in use until the next reload.
  ConfigForm->show();
  child<QSpinBox>(ConfigForm, "KD1HighUpDown")->setValue(20);
  QTest::mouseClick(child<QPushButton>(ConfigForm, "Button2"), Qt::LeftButton);
  EXPECT_EQ(CurrentThresholds().KD1High, 20);

  // This write starts again from text, where RFToolsOnly is still 0, and adds FullShow=3. The
  // pages and RuvUru therefore come back, and the threshold returns from the cancelled 20 to the
  // file's 65.
  writeRaw("init.ini", replaced(text, "FullShow=0", "FullShow=3"));
  child<QAction>(&main, "ReloadINI1")->trigger();
  EXPECT_EQ(CurrentThresholds().KD1High, 65);
  for (const QWidget* page : parameterPages) EXPECT_TRUE(pages->isTabVisible(pages->indexOf(page)));
  EXPECT_TRUE(pages->isTabVisible(ruvUru));
}

// While a modal dialog runs its own event loop, trigger does not return. The zero-delay timer
// therefore fires inside that loop: it records whether the form is visible and modal, then clicks
// Button2 to close it.
TEST(ReloadIni, EditParametersShowsThePropertiesDialogModally) {
  TForm1 main;
  bool shownModal = false;
  QTimer::singleShot(0, [&] {
    shownModal = ConfigForm->isVisible() && ConfigForm->isModal();
    QTest::mouseClick(child<QPushButton>(ConfigForm, "Button2"), Qt::LeftButton);
  });
  child<QAction>(&main, "Parameters1")->trigger();
  EXPECT_TRUE(shownModal);
  EXPECT_FALSE(ConfigForm->isVisible());
}
