// SPDX-License-Identifier: Apache-2.0
// The station view in the main window against simulated radios plugged in while it runs: what
// the tiles and counters show, the unit's report, the export, and leaving with units in flight.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <set>

#include "Bootup.h"
#include "CommPort.h"
#include "DesktopServices.h"
#include "HistoryView.h"
#include "Main.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "SimLink.h"
#include "SimRadioPeer.h"
#include "SlotTile.h"
#include "StationInputs.h"
#include "StationView.h"
#include "TestDirectory.h"
#include "WaitUntil.h"
#include "ui_Bootup.h"
#include "ui_Main.h"
#include "ui_StationInputs.h"

namespace {
// The simulated radio's factory settings (a 6310 remote), as a settings file.
constexpr const char* kProfile =
    "0,1,0,9600,0,1,0,0,0,1,0,1,8,144,1,0,0,0,0,0,62,0,1,0,-1,0,32,-1,";

class StationWindow : public OnVirtualTime, public testing::Test {
 protected:
  PrefsGuard prefs;
  std::unique_ptr<TForm1> form;

  // The ports of the bench, each a simulated radio that starts unplugged; no start-up search,
  // so that leaving the station shows the window without a modal search.
  void SetUp() override {
    SimLink::resetAll();
    SimLink::setPeerFactory(MakeSimRadio);
    Prefs.AutoDetect = 0;
    std::string ini = DefaultIniText();
    ini.replace(ini.find("AutoDetect=1"), 12, "AutoDetect=0");
    // Replies end at the radio's prompt: a unit takes a second or two.
    writeRaw("init.ini", ini + "FastReplies=1\r\n");
    writeRaw("unit.cfg", kProfile);
    form = std::make_unique<TForm1>();
    form->show();
  }
  void TearDown() override {
    form.reset();
    SimLink::setPeerFactory(nullptr);
    SimLink::resetAll();
  }

  static void portMap(const std::string& text) {
    writeRaw("comports.ini", text);
    ReloadPortMap();
  }

  // File > Station..., the dialog filled in and accepted as a user would.
  void chooseStation(const QString& profile, const QString& values) {
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<StationInputsDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr) << "File > Station... asks for the files";
      dialog->uiForTests()->ProfileEdit->setText(profile);
      dialog->uiForTests()->ValuesEdit->setText(values);
      dialog->uiForTests()->ReportEdit->clear();
      QTest::mouseClick(dialog->uiForTests()->ButtonBox->button(QDialogButtonBox::Ok),
                        Qt::LeftButton);
    });
    form->uiForTests()->Station1->trigger();
  }
  void openStation(const QString& values) {
    chooseStation("unit.cfg", values);
    ASSERT_NE(form->stationView(), nullptr) << "the station view is shown";
  }
  StationView& view() { return *form->stationView(); }
  SlotTile* tile(const QString& name) {
    for (SlotTile* t : view().tiles())
      if (t->slot().name == name) return t;
    return nullptr;
  }
  bool waitForResult(const QString& name, int ms = 90000) {
    return WaitUntil([&] { return tile(name) && !tile(name)->resultText().isEmpty(); }, ms);
  }
};

using StationWindowSlow = StationWindow;
}  // namespace

// A radio that comes back is verified again, but it is still one unit on the counters, and its
// slot, once empty, shows the result small.
TEST_F(StationWindowSlow, ARadioSeenAgainIsCountedOnce) {
  portMap("COM1=sim:power=0,paced=0,serial=0A1B2C\n");
  openStation("");
  ASSERT_TRUE(WaitUntil([&] { return tile("COM1") != nullptr; }, 5000));
  for (int visit = 1; visit <= 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(WaitUntil([] { return SetSimRadioPower("COM1", true); }, 5000));
    ASSERT_TRUE(waitForResult("COM1"));
    EXPECT_EQ(tile("COM1")->resultText(), "PASS");
    ASSERT_TRUE(SetSimRadioPower("COM1", false));
    ASSERT_TRUE(WaitUntil([&] { return tile("COM1")->resultText().isEmpty(); }, 30000));
    EXPECT_EQ(tile("COM1")->reasonText(), "Last: PASS S/N 0A1B2C");
  }
  EXPECT_TRUE(view().countersText().contains("Passed: 1")) << view().countersText().toStdString();
  EXPECT_TRUE(view().countersText().contains("Failed: 0")) << view().countersText().toStdString();
}

// An adapter pulled while its slot reads the radio: the unit FAILs on its tile, which says what
// the port reported; no message box comes up, now or later.
TEST_F(StationWindowSlow, AnAdapterPulledMidUnitShowsOnItsTileNeverInAMessageBox) {
  portMap("COM1=sim:power=0,delay=20,serial=0A1B2C\n");
  openStation("");
  ASSERT_TRUE(WaitUntil([&] { return tile("COM1") != nullptr; }, 5000));
  ASSERT_TRUE(WaitUntil([] { return SetSimRadioPower("COM1", true); }, 5000));
  ASSERT_TRUE(WaitUntil([&] { return tile("COM1")->stateText() == "Reading"; }, 30000))
      << tile("COM1")->stateText().toStdString();
  MessageBoxScript::clear();
  SimLink::forPort("COM1")->hangUp();
  ASSERT_TRUE(waitForResult("COM1"));
  EXPECT_EQ(tile("COM1")->resultText(), "FAIL");
  EXPECT_TRUE(tile("COM1")->reasonText().contains("Error reading comm port data."))
      << tile("COM1")->reasonText().toStdString();
  QTest::qWait(500);  // a box posted from the port's thread would have come by now
  for (const auto& box : MessageBoxScript::shown()) ADD_FAILURE() << box.text.toStdString();
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(StationWindowSlow, APluggedRadioPassesAndOneWithoutARowFailsWithTheReason) {
  portMap("COM1=sim:power=0,paced=0,serial=0A1B2C\nCOM2=sim:power=0,paced=0,serial=0D0E0F\n");
  writeRaw("units.csv", "serial_number,power\n0A1B2C,0\n");
  openStation("units.csv");
  ASSERT_TRUE(WaitUntil([&] { return tile("COM1") && tile("COM2"); }, 5000));
  EXPECT_EQ(tile("COM1")->stateText(), "Waiting for a radio");

  // The simulated radios are made when the station first opens their ports.
  ASSERT_TRUE(WaitUntil([] { return SetSimRadioPower("COM1", true); }, 5000));
  ASSERT_TRUE(WaitUntil([] { return SetSimRadioPower("COM2", true); }, 5000));
  ASSERT_TRUE(waitForResult("COM1"));
  ASSERT_TRUE(waitForResult("COM2"));

  EXPECT_EQ(tile("COM1")->resultText(), "PASS");
  EXPECT_TRUE(tile("COM1")->radioText().contains("0A1B2C"))
      << tile("COM1")->radioText().toStdString();
  EXPECT_TRUE(tile("COM1")->accessibleName().contains("Result PASS"));
  EXPECT_EQ(tile("COM2")->resultText(), "FAIL");
  EXPECT_TRUE(tile("COM2")->reasonText().contains("0D0E0F"))
      << "the reason names the unit without a row: " << tile("COM2")->reasonText().toStdString();
  EXPECT_TRUE(view().countersText().contains("Passed: 1")) << view().countersText().toStdString();
  EXPECT_TRUE(view().countersText().contains("Failed: 1")) << view().countersText().toStdString();

  // A click on the finished tile opens that unit's history.
  QTest::mouseClick(tile("COM1"), Qt::LeftButton);
  HistoryView* history = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* h = qobject_cast<HistoryView*>(w); h && h->isVisible()) history = h;
  ASSERT_NE(history, nullptr);
  const QAbstractItemModel* runs = history->table()->model();
  ASSERT_EQ(runs->rowCount(), 1);
  EXPECT_EQ(runs->index(0, 1).data().toString(), "0A1B2C");
  EXPECT_EQ(runs->index(0, 2).data().toString(), "PASS");
  EXPECT_TRUE(history->detailText().contains("Read back: {"))
      << history->detailText().toStdString();
  history->close();

  // Export report: both units, as rows under the header.
  SetSaveFileChooser([](const QString&) { return QString("export.csv"); });
  view().exportReport();
  const std::string csv = readRaw("export.csv");
  EXPECT_EQ(csv.rfind(UnitReportCsvHeader().toStdString() + "\n", 0), 0u) << csv;
  EXPECT_NE(csv.find("0A1B2C"), std::string::npos) << csv;
  EXPECT_NE(csv.find("0D0E0F"), std::string::npos) << csv;
  // A file that cannot be written is named, not reported as saved.
  MessageBoxScript::clear();
  SetSaveFileChooser([](const QString&) { return QString("no-such-folder/export.csv"); });
  view().exportReport();
  ASSERT_EQ(MessageBoxScript::shown().size(), 1u);
  EXPECT_TRUE(MessageBoxScript::shown()[0].text.contains("no-such-folder/export.csv"))
      << MessageBoxScript::shown()[0].text.toStdString();
}

namespace {
// A person at the screen: answers each real message box with the next of `answers` (the
// first button when they run out) and remembers its text.
struct BoxAnswerer {
  std::vector<QMessageBox::StandardButton> answers;
  std::vector<QString> seen;
  QTimer user;
  BoxAnswerer() {
    MessageBoxScript::end();
    QObject::connect(&user, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      seen.push_back(box->text());
      QAbstractButton* button = nullptr;
      if (!answers.empty()) {
        button = box->button(answers.front());
        answers.erase(answers.begin());
      }
      if (!button) button = box->buttons().first();
      QTest::mouseClick(button, Qt::LeftButton);
    });
    user.start(50);
  }
  // Boxes after this one are answered by the script again.
  ~BoxAnswerer() { MessageBoxScript::begin(); }
};
}  // namespace

TEST_F(StationWindowSlow, LeavingOrClosingWithAUnitInFlightAsksFirstThenReportsItInterrupted) {
  const struct {
    const char* name;
    std::function<void(TForm1&)> leave;
    bool windowStays;
  } ways[] = {
      {"Leave Station",
       [](TForm1& f) {
         for (auto* button : f.stationView()->findChildren<QPushButton*>())
           if (button->text().remove('&') == "Leave Station") button->click();
       },
       true},
      {"closing the window", [](TForm1& f) { f.close(); }, false},
  };
  // Each answer takes a while on the line, so the unit is still in flight when the user
  // answers the question.
  portMap("COM1=sim:power=0,delay=30\n");
  writeRaw("units.csv", "serial_number,power\n123456,0\n");
  for (const auto& way : ways) {
    form = std::make_unique<TForm1>();
    form->show();
    openStation("units.csv");
    std::vector<UnitReport> reported;
    QObject::connect(&view().station(), &Station::unitReported,
                     [&](const UnitReport& unit) { reported.push_back(unit); });
    // The simulated radio is made when the station first opens its port.
    ASSERT_TRUE(WaitUntil([] { return SetSimRadioPower("COM1", true); }, 5000)) << way.name;
    ASSERT_TRUE(WaitUntil([&] { return view().station().counts().inProgress == 1; }, 20000))
        << way.name;

    {
      BoxAnswerer user;
      user.answers = {QMessageBox::No};
      way.leave(*form);
      ASSERT_EQ(user.seen.size(), 1u) << way.name << ": the user is asked first";
      EXPECT_TRUE(user.seen[0].contains("Units in progress: 1")) << user.seen[0].toStdString();
      ASSERT_NE(form->stationView(), nullptr) << way.name << ": No stays in the station";
      EXPECT_TRUE(form->isVisible());
      EXPECT_TRUE(reported.empty()) << way.name << ": the unit goes on";

      user.answers = {QMessageBox::Yes};
      way.leave(*form);
      ASSERT_TRUE(WaitUntil([&] { return form->stationView() == nullptr; }, 20000)) << way.name;
      EXPECT_EQ(user.seen.size(), 2u) << way.name;
    }
    ASSERT_EQ(reported.size(), 1u) << way.name << ": the unit in flight is reported";
    EXPECT_NE(reported[0].code, 0) << way.name << ": interrupted, never PASS";
    EXPECT_EQ(form->isVisible(), way.windowStays) << way.name;
    if (way.windowStays) {
      EXPECT_TRUE(form->uiForTests()->PageControl1->isVisibleTo(form.get()))
          << "the radio's pages are back";
    }
    SetSimRadioPower("COM1", false);
    form.reset();
  }
}

TEST_F(StationWindow, AProfileThatCannotBeUsedIsNamedAndTheRadioPagesComeBack) {
  portMap("COM1=sim:power=0,paced=0\n");
  writeRaw("notes.cfg", "power=1\n");
  for (const char* profile : {"missing.cfg", "notes.cfg"}) {
    MessageBoxScript::clear();
    chooseStation(profile, "");
    EXPECT_EQ(form->stationView(), nullptr) << profile;
    ASSERT_FALSE(MessageBoxScript::shown().empty()) << profile;
    EXPECT_TRUE(MessageBoxScript::shown()[0].text.contains(profile))
        << MessageBoxScript::shown()[0].text.toStdString();
    EXPECT_TRUE(form->uiForTests()->PageControl1->isVisibleTo(form.get())) << profile;
    EXPECT_TRUE(form->uiForTests()->Station1->isEnabled()) << profile;
  }
}

TEST_F(StationWindow, TilesReflowWithTheWindowsWidth) {
  std::string map;
  for (int i = 1; i <= 7; ++i) map += "COM" + std::to_string(i) + "=sim:power=0,paced=0\n";
  portMap(map);
  openStation("");
  ASSERT_TRUE(WaitUntil([&] { return view().tiles().size() == 7u; }, 5000));
  const struct {
    int width;
    int columns;
  } cases[] = {{1300, 4}, {2400, 7}, {820, 2}};
  for (const auto& c : cases) {
    form->resize(c.width, 600);
    // The layouts settle in a few rounds of posted layout requests.
    for (int round = 0; round < 3; ++round) {
      QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QApplication::processEvents();
    }
    // As many tiles to a row as fit, every one inside the visible width.
    std::set<int> columns;
    const int visible = view().findChild<QScrollArea*>()->viewport()->width();
    for (SlotTile* t : view().tiles()) {
      columns.insert(t->x());
      EXPECT_LE(t->geometry().right(), visible) << c.width;
    }
    EXPECT_EQ(columns.size(), static_cast<std::size_t>(c.columns)) << c.width;
  }
  // Leaving an idle station asks nothing and gives the window back.
  MessageBoxScript::clear();
  ASSERT_TRUE(view().leave());
  ASSERT_TRUE(WaitUntil([&] { return form->stationView() == nullptr; }, 10000));
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(StationWindowSlow, LeavingReadsTheRadioOnThePortAfresh) {
  Prefs.AutoDetect = 1;
  writeRaw("init.ini", DefaultIniText() + "FastReplies=1\r\n");
  portMap("COM1=sim:paced=0,serial=0A1B2C\n");
  writeRaw("units.csv", "serial_number,power\n0A1B2C,0\n");
  openStation("units.csv");
  ASSERT_TRUE(waitForResult("COM1"));
  ASSERT_EQ(tile("COM1")->resultText(), "PASS");

  // The start-up window looks for the radio again; the user continues when it is read.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, [&] {
    QPushButton* next = form->Form2->uiForTests()->CancelButton;
    if (form->Form2->isVisible() && next->text() == "Continue")
      QTest::mouseClick(next, Qt::LeftButton);
  });
  user.start(50);
  ASSERT_TRUE(view().leave());
  ASSERT_TRUE(
      WaitUntil([&] { return form->stationView() == nullptr && form->isVisible(); }, 60000));
  EXPECT_EQ(form->uiForTests()->StaticTextSN->text(), "0A 1B 2C");
  EXPECT_TRUE(form->uiForTests()->PageControl1->isVisibleTo(form.get()));
}
