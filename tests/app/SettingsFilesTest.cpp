// Saving the radio's confirmed parameters into a settings file the user names.
#include "ConfirmedValue.h"
#include "DesktopServices.h"
#include "Main.h"
#include "MessageBox.h"
#include "TestDirectory.h"
#include "ui_Main.h"

#include <gtest/gtest.h>

namespace {
struct SettingsFiles : testing::Test {
  QString proposed;
  TForm1 form;
};
}  // namespace

TEST_F(SettingsFiles, SaveWritesTheSnapshotIntoTheChosenFileAndCancelWritesNothing) {
  form.SaveFileName = "ql_001234";
  SetSaveFileChooser([this](const QString& name) {
    proposed = name;
    return QString("mine.cfg");
  });
  form.SaveConfig();
  EXPECT_EQ(proposed, "ql_001234");
  const std::string text = readRaw("mine.cfg");
  EXPECT_EQ(text, form.ConfigSnapshot());
  EXPECT_EQ(std::count(text.begin(), text.end(), ','), 28);

  SetSaveFileChooser([](const QString&) { return QString(); });
  writeRaw("mine.cfg", "kept");
  form.SaveConfig();
  EXPECT_EQ(readRaw("mine.cfg"), "kept");
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(SettingsFiles, AFileThatCannotBeWrittenIsReported) {
  SetSaveFileChooser([](const QString&) { return QString("no/such/dir/x.cfg"); });
  form.SaveConfig();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "File Save Error");
}
