// SPDX-License-Identifier: Apache-2.0
// The windows in German: every text a user sees is translated, and each fits its room.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QXmlStreamReader>
#include <set>

#include "About.h"
#include "Bootup.h"
#include "BootupFixture.h"
#include "CommPortSet.h"
#include "Config.h"
#include "Dx.h"
#include "Dxrequest.h"
#include "Kd1.h"
#include "Kd6.h"
#include "MainWindowFixture.h"
#include "MessageBox.h"
#include "PortFixture.h"
#include "Rssi.h"
#include "SimRadioPeer.h"
#include "TestDirectory.h"
#include "Translations.h"
#include "Transmit.h"
#include "Wait.h"
#include "ui_Bootup.h"

namespace {
// The English texts the German file translates to something else: none of them may be left on
// a window in German.
std::set<QString> translatedSources() {
  // The open failing only records a failure and lets the read go on; German::SetUp then needs more
  // than 300 entries, which an unread file cannot give.
  QFile file(QStringLiteral(QLW_TS_DE));
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << QLW_TS_DE;
  QXmlStreamReader xml(&file);
  std::set<QString> sources;
  QString source;
  while (!xml.atEnd()) {
    xml.readNext();
    if (!xml.isStartElement()) continue;
    // A message's source comes before its translation, so source still holds that message's
    // English text when the translation is read. A translation equal to its source is not added,
    // because that text is correct on a German window too.
    if (xml.name() == QLatin1String("source")) source = xml.readElementText();
    if (xml.name() == QLatin1String("translation")) {
      const QString translation = xml.readElementText();
      if (translation != source) sources.insert(source);
    }
  }
  return sources;
}

// The texts a user reads on a widget, each with what it is for the failure message.
std::vector<std::pair<QString, QString>> shownTexts(QWidget* w) {
  std::vector<std::pair<QString, QString>> texts;
  const QString name = w->objectName();
  // These are separate ifs rather than else-ifs, so a widget that matches several casts adds each
  // of its texts. Every entry carries the object name so that a failure names the widget.
  if (auto* label = qobject_cast<QLabel*>(w)) texts.push_back({label->text(), name});
  if (auto* button = qobject_cast<QAbstractButton*>(w)) texts.push_back({button->text(), name});
  if (auto* group = qobject_cast<QGroupBox*>(w)) texts.push_back({group->title(), name});
  if (auto* tabs = qobject_cast<QTabBar*>(w))
    for (int i = 0; i < tabs->count(); ++i)
      if (tabs->isTabVisible(i)) texts.push_back({tabs->tabText(i), name + " tab"});
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    texts.push_back({combo->currentText(), name});
    texts.push_back({combo->placeholderText(), name + " placeholder"});
  }
  // A window's own title is checked only on the top-level widget. Tooltips are checked on every
  // visible widget.
  if (!w->toolTip().isEmpty()) texts.push_back({w->toolTip(), name + " tooltip"});
  if (w->isWindow()) texts.push_back({w->windowTitle(), name + " title"});
  return texts;
}

// The window itself comes first. A child counts only if it is visible to the window and visible
// now, so controls on pages that are not current are left out.
std::vector<QWidget*> visibleWidgets(QWidget* window) {
  std::vector<QWidget*> widgets{window};
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisibleTo(window) && w->isVisible()) widgets.push_back(w);
  return widgets;
}

// Every English text still shown, as "widget: text".
QStringList englishLeft(QWidget* window, const std::set<QString>& english) {
  QStringList left;
  for (QWidget* w : visibleWidgets(window))
    for (const auto& [text, where] : shownTexts(w)) {
      // Each text is looked up both as shown and with its '&' mnemonic markers removed, since
      // "&Apply" and "Apply" must both be caught. The failure message keeps the text as shown.
      QString plain = text;
      plain.remove('&');
      if (english.count(text) || english.count(plain)) left << where + ": " + text;
    }
  return left;
}

// Labels and buttons whose text is wider than their room, as "widget: text needs/has".
QStringList clipped(QWidget* window) {
  QStringList tooWide;
  for (QWidget* w : visibleWidgets(window)) {
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(w)) {
      // Wrapping labels reflow instead of clipping, and empty or pixmap labels have no text to
      // measure, so all of these are skipped.
      if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull()) continue;
      // A multi-line label needs its widest line plus margin and frame on both sides: lines of 80
      // and 120 pixels with margin 2 and frame 1 need 120 + 4 + 2 = 126.
      for (const QString& line : label->text().split('\n'))
        needed = std::max(needed, label->fontMetrics().horizontalAdvance(line) +
                                      2 * label->margin() + 2 * label->frameWidth());
    } else if (auto* push = qobject_cast<QPushButton*>(w)) {
      // A push button's size hint has a style minimum that even "OK" does not reach: its text
      // is clipped only where it runs into the button's frame.
      if (push->text().isEmpty()) continue;
      QString text = push->text();
      // The mnemonic '&' is not drawn, so it would add width that is not there.
      text.remove('&');
      needed = push->fontMetrics().horizontalAdvance(text) +
               2 * push->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, push);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (button->text().isEmpty()) continue;
      // Other buttons, such as check boxes, radio buttons and tool buttons, need their whole size
      // hint, which includes the indicator beside the text.
      needed = button->sizeHint().width();
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      if (group->title().isEmpty()) continue;
      // A group box is measured as its title width plus a fixed 12 pixels.
      needed = group->fontMetrics().horizontalAdvance(group->title()) + 12;
    } else {
      continue;
    }
    // The check compares against the widget's present width after layout. The message reads the
    // "text" property, which group boxes lack, so their entries show only the name and the
    // numbers.
    if (needed > w->width())
      tooWide << QString("%1: %2 needs %3, has %4")
                     .arg(w->objectName(), w->property("text").toString())
                     .arg(needed)
                     .arg(w->width());
  }
  return tooWide;
}

// An empty list joins to "", which is what the checks expect; offenders appear one per line in the
// failure.
std::string joined(const QStringList& list) { return list.join("\n").toStdString(); }

class German : public MainWindowFixture {
 protected:
  // German is installed before the base fixture's SetUp and removed only after its TearDown, so
  // everything the base fixture does happens under German.
  void SetUp() override {
    // InstallTranslations returns the language it really installed, so "de" confirms the German
    // translation loaded rather than an English fallback.
    ASSERT_EQ(InstallTranslations("de"), "de");
    english = translatedSources();
    // Without a well-filled set, englishLeft would find nothing and every page would pass with no
    // real check.
    ASSERT_GT(english.size(), 300u);
    MainWindowFixture::SetUp();
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    RemoveTranslations();
  }
  // The smallest window that holds the fullest page.
  QSize largestPage() {
    // Each visible page except RuvUruTab is made current, events are processed so the layout
    // settles, and the size grows to the form's minimum size hint. The width and height may come
    // from different pages, and the last page visited stays current.
    QTabWidget* pages = u().PageControl1;
    QSize largest;
    for (int i = 0; i < pages->count(); ++i) {
      if (!pages->isTabVisible(i) || pages->widget(i) == u().RuvUruTab) continue;
      pages->setCurrentIndex(i);
      QApplication::processEvents();
      largest = largest.expandedTo(form->minimumSizeHint());
    }
    return largest;
  }
  std::set<QString> english;
};

TEST_F(German, EveryPageOfTheMainWindowIsGermanAndEachTextFitsItsRoom) {
  Prefs.FullShow = 3;  // every optional control and the terminal page shown
  readRadio({});
  QTabWidget* pages = u().PageControl1;
  int seen = 0;
  for (int i = 0; i < pages->count(); ++i) {
    // RuvUruTab is skipped here exactly as in largestPage, so both loops check the same pages.
    if (!pages->isTabVisible(i) || pages->widget(i) == u().RuvUruTab) continue;
    pages->setCurrentIndex(i);
    QApplication::processEvents();
    const std::string page = pages->tabText(i).toStdString();
    // Only the current page's widgets are visible, so each page must be checked while it is the
    // one shown.
    EXPECT_EQ(joined(englishLeft(form.get(), english)), "") << "page " << page;
    EXPECT_EQ(joined(clipped(form.get())), "") << "page " << page;
    ++seen;
  }
  // This makes sure the loop really checked pages instead of skipping them all.
  EXPECT_GE(seen, 4);
  EXPECT_EQ(u().ApplySettingsButton1->text(), QString("Übernehmen"));
  // Menu entries are actions, not widgets, so visibleWidgets never reaches them and they are
  // checked here against the same English set.
  for (QAction* menu : form->menuBar()->actions()) {
    EXPECT_FALSE(english.count(menu->text())) << menu->text().toStdString();
    for (QAction* item : menu->menu()->actions())
      EXPECT_FALSE(english.count(item->text())) << item->text().toStdString();
  }

  // The layouts make room for the longer German texts (nothing above is clipped); the window
  // they need stays about the English one's and fits an installer's 1024 x 768 laptop screen.
  const QSize germanRoom = largestPage();
  // The English baseline is built the same way: translations removed, a fresh TForm1 in place of
  // the German one, and the same readRadio step. Prefs.FullShow is still 3.
  RemoveTranslations();
  form = std::make_unique<TForm1>();
  form->show();
  readRadio({});
  const QSize englishRoom = largestPage();
  // German may be at most 5% wider; for example, an English width of 800 allows 800 * 21 / 20 =
  // 840.
  EXPECT_LE(germanRoom.width(), englishRoom.width() * 21 / 20);
  EXPECT_LE(germanRoom.height(), englishRoom.height());
  EXPECT_LE(germanRoom.width(), 1024);
  EXPECT_LE(germanRoom.height(), 768 - 60);  // the desktop's panel and the title bar
}

TEST_F(German, ThePreferencesDialogIsGermanAndFitsItsTexts) {
  ASSERT_NE(ConfigForm, nullptr);
  ConfigForm->show();
  QApplication::processEvents();
  EXPECT_EQ(joined(englishLeft(ConfigForm, english)), "");
  EXPECT_EQ(joined(clipped(ConfigForm)), "");
  ConfigForm->hide();
}

// Each window is shown, checked and hidden again before the next, so only one of them is open
// during its checks. The failure label is its German title.
TEST_F(German, TheToolWindowsAndDialogsAreGermanAndFitTheirTexts) {
  const std::vector<QWidget*> windows{form->AboutForm, form->CommPortSet,  form->KD6Form,
                                      form->KD1Form,   form->DXRange,      form->DXRangeRequest,
                                      form->RSSIForm,  form->TransmitForm, form->Form3};
  for (QWidget* window : windows) {
    ASSERT_NE(window, nullptr);
    window->show();
    QApplication::processEvents();
    const std::string name = window->windowTitle().toStdString();
    EXPECT_EQ(joined(englishLeft(window, english)), "") << name;
    EXPECT_EQ(joined(clipped(window)), "") << name;
    window->hide();
  }
}

// A real box as the user meets it: German text, Qt's own buttons in German from the system's
// Qt translations, closed by a click on its No button.
TEST_F(German, AMessageBoxShowsGermanAndIsAnsweredByAClick) {
  // ShowMessage runs with MessageBoxScript ended, and the script is begun again before any
  // expectation is checked.
  MessageBoxScript::end();
  QString shownText, yesText, noText;
  // The zero-delay timer fires from inside the box's modal event loop, so the box is by then the
  // active modal widget. An ASSERT failing inside this lambda returns only from the lambda.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownText = box->text();
    yesText = box->button(QMessageBox::Yes)->text();
    noText = box->button(QMessageBox::No)->text();
    QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
  });
  const MessageResult answer = ShowMessage(
      TForm1::tr("Do you wish to save the configuration data?"), TForm1::tr("Save Data"), MB_YESNO);
  MessageBoxScript::begin();
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(shownText, QString("Sollen die Konfigurationsdaten gespeichert werden?"));
  // Qt's own button texts may carry a mnemonic '&', so it is removed before the texts are
  // compared.
  EXPECT_EQ(yesText.remove('&'), QString("Ja"));
  EXPECT_EQ(noText.remove('&'), QString("Nein"));
}

struct GermanBootup : BootupFixture {
  void SetUp() override {
    // The same order as the German fixture: German is in place for the whole of the bootup
    // fixture's life.
    ASSERT_EQ(InstallTranslations("de"), "de");
    BootupFixture::SetUp();
  }
  void TearDown() override {
    BootupFixture::TearDown();
    RemoveTranslations();
  }
};

TEST_F(GermanBootup, TheStartUpWindowFindsTheRadioInGermanAndItsTextsFit) {
  useComports("COM1=sim\n");
  const std::set<QString> english = translatedSources();
  form->show();
  QApplication::processEvents();
  EXPECT_EQ(joined(englishLeft(form.get(), english)), "");
  // The wait lasts up to 30000 ms until the cancel button no longer reads "Abbrechen", that is,
  // until the search is over. On a timeout the status bar's first panel is printed to show how far
  // the search got.
  ASSERT_TRUE(
      WaitUntil([this] { return form->uiForTests()->CancelButton->text() != "Abbrechen"; }, 30000))
      << form->uiForTests()->StatusBar1->panelText(0).toStdString();
  const Ui::TForm2& u = *form->uiForTests();
  EXPECT_EQ(u.CancelButton->text().toStdString(), "Weiter");
  EXPECT_EQ(u.Label1->text().toStdString(), "Fertig");
  EXPECT_EQ(u.Label3->text().toStdString(), "Funkmodem gefunden an COM1");
  EXPECT_TRUE(u.StatusBar1->panelText(0).startsWith("Funkmodem gefunden. "));
  // The texts set after the radio was found are checked again for English and for clipping.
  EXPECT_EQ(joined(englishLeft(form.get(), english)), "");
  EXPECT_EQ(joined(clipped(form.get())), "");
  // The log stays English whatever the windows show.
  EXPECT_NE(readRaw("logfile.dat").find("Radio found on COM1"), std::string::npos);
  QTest::mouseClick(u.CancelButton, Qt::LeftButton);
  // The button that now reads "Weiter" closes the window with the continue result.
  EXPECT_EQ(form->result(), kBootupContinue);
}

TEST(Language, TheIniChoiceWinsOverTheSystemAndEnglishIsTheFallback) {
  // A choice in the ini wins when it is a known language; otherwise the system locale decides,
  // with '_' or '-' and any region; otherwise English. For example, "xx" with "de_CH" falls
  // through to the system and gives "de".
  const struct {
    const char* ini;
    const char* system;
    const char* chosen;
  } cases[] = {
      {"", "de_DE", "de"}, {"", "de-AT", "de"},   {"en", "de_DE", "en"}, {"de", "en_US", "de"},
      {"", "fr_FR", "en"}, {"xx", "fr_FR", "en"}, {"xx", "de_CH", "de"}, {"", "C", "en"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseLanguage(c.ini, c.system), QString(c.chosen)) << c.ini << " " << c.system;
  // After the French request falls back, tr returns the source text, and after RemoveTranslations
  // it does so again.
  EXPECT_EQ(InstallTranslations("fr"), "en") << "no French translation: English";
  EXPECT_EQ(TForm1::tr("Apply Settings"), "Apply Settings");
  EXPECT_EQ(InstallTranslations("de"), "de");
  EXPECT_EQ(TForm1::tr("Apply Settings"), QString("Übernehmen"));
  RemoveTranslations();
  EXPECT_EQ(TForm1::tr("Apply Settings"), "Apply Settings");
}
}  // namespace
