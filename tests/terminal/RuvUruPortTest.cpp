// SPDX-License-Identifier: Apache-2.0
// The terminal page's port controls driving the one port.
#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>
#include <fstream>
#include <sstream>

#include "Main.h"
#include "PortFixture.h"
#include "RuvUruPage.h"
#include "TestDirectory.h"
#include "ui_RuvUru.h"

namespace {
std::string logText() { return readRaw("logfile.dat"); }

// Two simulated ports, COM1 and COM4, are set up before the form is made; COM4's link is kept to
// check what a switch to it sets.
struct RuvUruPorts : PortFixture {
  void SetUp() override {
    PortFixture::SetUp();
    useComports("COM1=sim\nCOM4=sim\n");
    link4 = SimLink::forPort("COM4");
    form = std::make_unique<TForm1>();
    page = form->RuvUru;
  }
  void TearDown() override {
    form.reset();
    PortFixture::TearDown();
  }
  // Setting the text alone does not emit activated, so this emits it as a user's pick from the
  // list would.
  void choose(QComboBox* box, const QString& text) {
    box->setCurrentText(text);
    emit box->activated(box->currentIndex());
  }
  std::shared_ptr<SimLink> link4;
  std::unique_ptr<TForm1> form;
  // The main window's session: its port.
  CommPort& port() { return form->session().port(); }
  RuvUruPage* page = nullptr;
};
}  // namespace

TEST_F(RuvUruPorts, ChoosingAPortOpensItWithTheListsSettingsAndLogsItsName) {
  page->uiForTests()->BaudRateComboBox->setCurrentText("19200");
  page->uiForTests()->ParityComboBox->setCurrentText("EVENPARITY");
  page->uiForTests()->StopBitComboBox->setCurrentText("2.0");
  page->uiForTests()->DataBitComboBox->setCurrentText("7");
  // Index 3 is COM4, as the name check confirms; the page takes baud, parity, stop and data bits
  // from their boxes when the port is chosen.
  page->uiForTests()->CommPortComboBox->setCurrentIndex(3);
  emit page->uiForTests()->CommPortComboBox->activated(3);
  ASSERT_EQ(port().name(), "COM4");
  const LineSettings s = link4->settings();
  EXPECT_EQ(s.baudRate, 19200u);
  EXPECT_EQ(s.dataBits, 7);
  EXPECT_EQ(s.parity, EVENPARITY);
  EXPECT_EQ(s.stopBits, TWOSTOPBITS);
  EXPECT_TRUE(port().threadRunning());
  // The port name is logged on a line of its own.
  EXPECT_NE(logText().find("\r\nCOM4\r\n"), std::string::npos);
}

TEST_F(RuvUruPorts, NonNumericTextsFallBackTo9600And8DataBits) {
  page->uiForTests()->BaudRateComboBox->setCurrentText("fast");
  page->uiForTests()->DataBitComboBox->setCurrentText("many");
  // Unreadable baud and data-bit texts become 9600 and 8 rather than an error.
  page->ChangeCommPort();
  EXPECT_EQ(link->settings().baudRate, 9600u);
  EXPECT_EQ(link->settings().dataBits, 8);
}

TEST_F(RuvUruPorts, RefusedOrIgnoredChoicesLeaveThePortAsItWas) {
  page->ChangeCommPort();
  // Nine data bits are refused, shown as one Error box, and the link keeps 8.
  choose(page->uiForTests()->DataBitComboBox, "9");
  EXPECT_EQ(link->settings().dataBits, 8);
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Error");
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "The parameter is incorrect.");

  // Mark parity and 1.5 stop bits leave the link's parity and stop bits unchanged, while the baud
  // change goes through.
  choose(page->uiForTests()->ParityComboBox, "MARKPARITY");
  EXPECT_EQ(link->settings().parity, NOPARITY);
  choose(page->uiForTests()->StopBitComboBox, "1.5");
  EXPECT_EQ(link->settings().stopBits, ONESTOPBIT);
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "Error");
  choose(page->uiForTests()->BaudRateComboBox, "115200");
  EXPECT_EQ(link->settings().baudRate, 115200u);
}

TEST_F(RuvUruPorts, OpeningAMissingPortSaysSo) {
  // Index 6 names a port that is not configured, so opening fails and the session holds no valid
  // port.
  page->uiForTests()->CommPortComboBox->setCurrentIndex(6);
  page->ChangeCommPort();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Comm Port Error");
  EXPECT_TRUE(MessageBoxScript::shown()[0].text.startsWith(
      "Error opening comm port.  Please try a different comm port."));
  EXPECT_FALSE(port().valid());
}

TEST_F(RuvUruPorts, OutputLineStatesCarryOverToANewPort) {
  page->ChangeCommPort();
  // DTR and RTS start on, shown in panels 0 and 2 of the form's status bar; the page's own bar
  // shows RTS too.
  EXPECT_TRUE(link->dtr());
  EXPECT_EQ(form->StatusBar1->panelText(0), "DTR");
  EXPECT_EQ(page->StatusBar2->panelText(2), "RTS");
  QTest::mouseClick(page->uiForTests()->DTRButton, Qt::LeftButton);
  EXPECT_FALSE(link->dtr());
  EXPECT_EQ(form->StatusBar1->panelText(0), "");
  QTest::mouseClick(page->uiForTests()->RTSButton, Qt::LeftButton);
  EXPECT_FALSE(link->rts());
  QTest::mouseClick(page->uiForTests()->RTSButton, Qt::LeftButton);
  EXPECT_TRUE(link->rts());
  EXPECT_EQ(form->StatusBar1->panelText(2), "RTS");
  EXPECT_EQ(page->StatusBar2->panelText(2), "RTS");

  // The new port takes the line states from before the switch: DTR stays cleared and RTS on.
  page->uiForTests()->CommPortComboBox->setCurrentIndex(3);
  page->ChangeCommPort();
  EXPECT_FALSE(link4->dtr()) << "DTR cleared before the port change stays cleared";
  EXPECT_TRUE(link4->rts());
}

TEST_F(RuvUruPorts, RefusedDtrOffersToEndTheProgram) {
  // No port open: the system refuses the line change.
  MessageBoxScript::setNextAnswer(IDOK);
  // The refusal shows an OK/Cancel box.
  page->ChangeDTR();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_EQ(MessageBoxScript::shown()[0].text, "DTR Program.  Please try again.");
  EXPECT_EQ(MessageBoxScript::shown()[0].buttons, MB_OKCANCEL);
  // OK keeps the program running; Cancel makes the page emit closeRequested.
  bool closed = false;
  QObject::connect(page, &RuvUruPage::closeRequested, [&] { closed = true; });
  MessageBoxScript::setNextAnswer(IDOK);
  page->ChangeRTS();  // RTS 1 -> 0
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "RTS Error");
  EXPECT_FALSE(closed);
  MessageBoxScript::setNextAnswer(IDCANCEL);
  page->ChangeRTS();  // 0 -> 1
  EXPECT_EQ(MessageBoxScript::shown().back().caption, "RTS Errpr");
  EXPECT_TRUE(closed);
}
