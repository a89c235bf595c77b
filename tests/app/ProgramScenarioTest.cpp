// The whole program against the simulated radio: the start-up sequence finds and reads the
// radio, Continue shows it, an edit is applied when the user closes the window.
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>

#include "Bootup.h"
#include "ConfirmedValue.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "RadioIdentity.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "ui_Bootup.h"
#include "ui_Main.h"

namespace {
struct ProgramScenario : PortFixture {
  void SetUp() override {
    PortFixture::SetUp();
    Prefs = Preferences{};
    radio = std::dynamic_pointer_cast<SimRadioPeer>(MakeSimRadio("model=1,unit=0"));
    ASSERT_TRUE(radio);
    link->setPeer(radio);
    form = std::make_unique<TForm1>();
  }
  void TearDown() override {
    form.reset();
    Prefs = Preferences{};
    PortFixture::TearDown();
  }
  // Presses Continue on the start-up window as soon as it offers it.
  void continueWhenFinished() {
    auto* poll = new QTimer(form.get());
    QObject::connect(poll, &QTimer::timeout, form.get(), [this, poll] {
      if (form->Form2->isVisible() &&
          form->Form2->uiForTests()->CancelButton->text() == "Continue") {
        poll->stop();
        form->Form2->uiForTests()->CancelButton->click();
      }
    });
    poll->start(20);
  }
  std::string stored(const std::string& name) {
    std::string v;
    radio->withRadio([&](SimRadio& r) { v = r.value(name, true); });
    return v;
  }
  std::shared_ptr<SimRadioPeer> radio;
  std::unique_ptr<TForm1> form;
};
}  // namespace

TEST_F(ProgramScenario, StartUpFindsAndShowsTheRadioAndClosingAppliesTheEdit) {
  continueWhenFinished();
  MessageBoxScript::setNextAnswer(IDNO);  // "Do you wish to save the configuration data?"
  form->ShowBootup();
  ASSERT_TRUE(form->isVisible());
  ASSERT_TRUE(WaitUntil([this] { return form->Config.SessionActive; }));
  auto* ui = form->uiForTests();
  EXPECT_EQ(ui->StaticTextRemote->text(), "REMOTE");
  EXPECT_EQ(ui->StaticTextCommPort->text(), "COM1 (8-N-1)");
  EXPECT_EQ(ui->StaticText8->text(), "Remote Parameters");
  EXPECT_EQ(ui->PageControl1->currentIndex(), 0);
  EXPECT_TRUE(ui->GroupBox1->isVisible());
  EXPECT_FALSE(ui->ApplySettingsButton1->isVisible()) << "nothing differs after a read-out";
  const std::string log = readRaw("logfile.dat");
  EXPECT_NE(log.find("Radio found on COM1 at 9600 with no parity and 8 data bits\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("Initial Config\r\n"), std::string::npos);

  const int hop = ui->HopDurationTrackBar->value();
  ui->HopDurationTrackBar->setValue(hop + 10);
  ASSERT_TRUE(WaitUntil([ui] { return !ui->ApplySettingsButton1->isHidden(); }));
  MessageBoxScript::clear();
  MessageBoxScript::setNextAnswer(IDYES);  // "Do you wish to apply the current configuration?"
  MessageBoxScript::setNextAnswer(IDNO);   // the save question after the apply
  form->close();
  ASSERT_FALSE(MessageBoxScript::shown().empty());
  EXPECT_EQ(MessageBoxScript::shown()[0].caption, "Apply Settings");
  char expected[3];
  std::snprintf(expected, sizeof expected, "%02X", hop + 10);
  EXPECT_EQ(stored("ph"), expected);
}
