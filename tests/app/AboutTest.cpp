// SPDX-License-Identifier: Apache-2.0
// The About box as the user meets it: its texts, the computer's description, the link.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "About.h"
#include "DesktopServices.h"
#include "SystemReport.h"
#include "ui_About.h"

namespace {

class AboutBox : public testing::Test {
 protected:
  void SetUp() override {
    // The opener is replaced by one that records each address and reports success, so clicks open
    // no browser.
    SetWebPageOpener([this](const QString& url) {
      opened << url;
      return true;
    });
  }
  // An empty opener is set before the fixture, whose `opened` list the recording lambda captures,
  // is destroyed.
  void TearDown() override { SetWebPageOpener({}); }
  QStringList opened;
};

// The labels and button hold fixed texts, the second address label and the picture are not empty,
// and the product and version lines equal their labels.
TEST_F(AboutBox, ShowsProductVersionAndMaker) {
  TAboutForm form;
  EXPECT_EQ(form.windowTitle(), "AboutForm");
  EXPECT_EQ(form.uiForTests()->StaticText1->text(), "Marvolin");
  EXPECT_EQ(form.uiForTests()->StaticText2->text(), "QLWizard");
  EXPECT_EQ(form.uiForTests()->StaticText3->text(), "TM");
  EXPECT_EQ(form.uiForTests()->StaticText4->text(), "Inc.");
  EXPECT_EQ(form.uiForTests()->StaticText5->text(), "Version 5.20");
  EXPECT_EQ(form.uiForTests()->Button1->text(), "OK");
  EXPECT_TRUE(form.uiForTests()->StaticText7->text().startsWith("https://www.marvolin.example/"));
  EXPECT_FALSE(form.uiForTests()->StaticText8->text().isEmpty());
  EXPECT_FALSE(form.uiForTests()->Image1->pixmap().isNull());
  EXPECT_EQ(form.ProductLine(), "QLWizard");
  EXPECT_EQ(form.VersionLine(), "Version 5.20");
}

TEST_F(AboutBox, DescribesThisComputerAtCreation) {
  TAboutForm form;
  const QString report = form.GetSystemReport();
  EXPECT_EQ(report, QString::fromStdString(DescribeThisSystem()));
  EXPECT_EQ(form.uiForTests()->StaticText6->text(), report);

  EXPECT_TRUE(form.uiForTests()->Memo1->isReadOnly());
  const QStringList lines = form.uiForTests()->Memo1->toPlainText().split('\n');
  // The memo holds six lines: a heading, a blank line, the processor count, the processor type and
  // two memory lines.
  ASSERT_EQ(lines.size(), 6);
  EXPECT_EQ(lines[0], "Hardware information:");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], QString(" Number of processors: %1").arg(ReadHardwareFacts().processors));
  EXPECT_TRUE(lines[3].startsWith(" Processor type: ")) << lines[3].toStdString();
  // Each memory line needs at least seven digits or spaces before "Kbytes.", which allows a
  // right-aligned number.
  const QRegularExpression memory(R"(^ (Total|Available) Memory [ \d]{7,} Kbytes\.$)");
  EXPECT_TRUE(memory.match(lines[4]).hasMatch()) << lines[4].toStdString();
  EXPECT_TRUE(memory.match(lines[5]).hasMatch()) << lines[5].toStdString();
  EXPECT_TRUE(lines[5].startsWith(" Available"));

  // Asking again appends the lines once more, it does not replace them.
  form.ShowHardwareInfo();
  // The six lines are appended again, giving twelve in total.
  EXPECT_EQ(form.uiForTests()->Memo1->toPlainText().split('\n').size(), 12);
}

TEST_F(AboutBox, NamesTheFolderTheProgramWorksIn) {
  // The folder the box was made in, not one looked up later.
  ASSERT_TRUE(QDir().mkdir("work"));
  ASSERT_TRUE(QDir::setCurrent("work"));
  const QString folder = QDir::currentPath();
  TAboutForm form;
  ASSERT_TRUE(QDir::setCurrent(".."));
  EXPECT_EQ(form.FolderLine(), "Folder: " + QDir::toNativeSeparators(folder));
  EXPECT_EQ(form.uiForTests()->FolderText->text(), form.FolderLine());
}

TEST_F(AboutBox, PictureAndAddressOpenTheMakersPage) {
  TAboutForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.uiForTests()->Image1->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(form.uiForTests()->StaticText7->cursor().shape(), Qt::PointingHandCursor);

  QTest::mouseClick(form.uiForTests()->Image1, Qt::LeftButton);
  QTest::mouseClick(form.uiForTests()->StaticText7, Qt::LeftButton);
  // Clicks on the picture and the address each record the address once, and the version label adds
  // nothing, so exactly two equal entries are expected.
  QTest::mouseClick(form.uiForTests()->StaticText5, Qt::LeftButton);  // not a link
  EXPECT_EQ(opened, QStringList({form.uiForTests()->StaticText7->text(),
                                 form.uiForTests()->StaticText7->text()}));
}

TEST_F(AboutBox, AddressIsWrittenInBlue) {
  TAboutForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Every pixel of ink leans to blue (anti-aliased edges blend it with the background).
  const QImage text = form.uiForTests()->StaticText7->grab().toImage();
  // The top-left pixel is taken as the background, and every other colour counts as ink.
  const QColor background = text.pixelColor(0, 0);
  int blue = 0, other = 0;
  for (int y = 0; y < text.height(); ++y)
    for (int x = 0; x < text.width(); ++x) {
      const QColor c = text.pixelColor(x, y);
      if (c == background) continue;
      const bool bluish = c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
      (bluish ? blue : other)++;
      // No ink pixel may lean to red or green. Requiring more than 100 clearly blue pixels also
      // fails a label that draws no text.
      EXPECT_GE(c.blue(), std::max(c.red(), c.green())) << x << "," << y;
    }
  EXPECT_GT(blue, 100);
}

TEST_F(AboutBox, OkClosesTheWindow) {
  TAboutForm form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // A click on OK must hide the box and leave it with the Accepted result.
  QTest::mouseClick(form.uiForTests()->Button1, Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

}  // namespace
