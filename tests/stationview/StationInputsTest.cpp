// SPDX-License-Identifier: Apache-2.0
// The dialog that starts the station: the files it offers and what it keeps in init.ini.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DesktopServices.h"
#include "Preferences.h"
#include "StationInputs.h"
#include "TestDirectory.h"
#include "ui_StationInputs.h"

namespace {
// The lines end in CRLF and the checks compare raw bytes, so any rewrite of these lines or their
// endings shows.
const std::string kIni = "ErrorLevel=0\r\nAutoDetect=1\r\nSEM=0\r\n";

// The OK button, which stays disabled until a profile is chosen.
QPushButton* ok(StationInputsDialog& d) {
  return d.uiForTests()->ButtonBox->button(QDialogButtonBox::Ok);
}
}  // namespace

TEST(StationInputs, ChosenFilesAreRememberedAndOfferedNextTime) {
  writeRaw("init.ini", kIni);
  {
    StationInputsDialog dialog;
    EXPECT_FALSE(ok(dialog)->isEnabled()) << "no station without a profile";
    // Replaces the file chooser so the profile button picks this path without opening a dialog.
    SetOpenFileChooser([] { return QString("/bench/profile.cfg"); });
    QTest::mouseClick(dialog.uiForTests()->ProfileButton, Qt::LeftButton);
    EXPECT_TRUE(ok(dialog)->isEnabled());
    dialog.uiForTests()->ReportEdit->setText("report.csv");
    QTest::mouseClick(ok(dialog), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const Station::Inputs in = dialog.inputs();
    EXPECT_EQ(in.profile, "/bench/profile.cfg");
    EXPECT_EQ(in.values, "");
    EXPECT_EQ(in.report, "report.csv");
  }
  // The chosen files are appended as new CRLF lines after the untouched ones; the empty values
  // file adds no line.
  EXPECT_EQ(readRaw("init.ini"),
            kIni + "StationProfile=/bench/profile.cfg\r\nStationReport=report.csv\r\n");
  StationInputsDialog again;
  EXPECT_EQ(again.uiForTests()->ProfileEdit->text(), "/bench/profile.cfg");
  EXPECT_EQ(again.uiForTests()->ValuesEdit->text(), "");
  EXPECT_EQ(again.uiForTests()->ReportEdit->text(), "report.csv");
}

TEST(StationInputs, CancelOrNothingToRememberKeepsTheFilesBytes) {
  const struct {
    const char* name;
    std::function<void(StationInputsDialog&)> act;
  } cases[] = {
      {"cancelled",
       [](StationInputsDialog& d) {
         d.uiForTests()->ProfileEdit->setText("p.cfg");
         QTest::mouseClick(d.uiForTests()->ButtonBox->button(QDialogButtonBox::Cancel),
                           Qt::LeftButton);
       }},
      {"a path the file cannot hold",
       [](StationInputsDialog& d) {
         // A path with '=' in it could not read back from a key=value line, so accepting it must
         // leave the file as it was.
         d.uiForTests()->ProfileEdit->setText("/tmp/IORadio=1/p.cfg");
         QTest::mouseClick(ok(d), Qt::LeftButton);
       }},
  };
  for (const auto& c : cases) {
    writeRaw("init.ini", kIni);
    StationInputsDialog dialog;
    c.act(dialog);
    EXPECT_EQ(readRaw("init.ini"), kIni) << c.name;
  }
}
