// SPDX-License-Identifier: Apache-2.0
// The terminal page on a simulated port: what arrives is shown, what is typed and transmitted
// goes out, and the Edit menu (copy, paste, find, print).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTextBlock>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>
#include <functional>

#include "CommandProtocol.h"
#include "Main.h"
#include "PortFixture.h"
#include "Preferences.h"
#include "PrefsGuard.h"
#include "PrintDialog.h"
#include "RuvUruPage.h"
#include "TerminalPrint.h"
#include "ui_Main.h"
#include "ui_RuvUru.h"

namespace {
// A radio that echoes what it gets.
struct EchoPeer : RecordingPeer {
  void receive(SimLink& link, const std::string& bytes, const LineSettings& at) override {
    RecordingPeer::receive(link, bytes, at);
    link.send(bytes);
  }
};

struct RuvUruTerminal : PortFixture {
  PrefsGuard prefs;
  void SetUp() override {
    PortFixture::SetUp();
    form = std::make_unique<TForm1>();
    page = form->RuvUru;
    t = page->uiForTests();
    ASSERT_TRUE(OpenWithThread(form->session().port()));
  }
  void TearDown() override {
    SetPrintDialogRunner(nullptr);
    form.reset();
    PortFixture::TearDown();
  }
  // The main window on screen and active with the terminal page open (the memo has the focus).
  void showTerminalPage() {
    form->Config.SessionActive = true;  // no start-up on the first paint
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->DisplayRuvuru();
    form->uiForTests()->PageControl1->setCurrentWidget(form->uiForTests()->RuvUruTab);
    ASSERT_TRUE(page->displayRunning());
    ASSERT_TRUE(WaitUntil([&] { return t->Memo1->hasFocus(); }));
  }
  QString memoText() const { return t->Memo1->toPlainText(); }
  bool shows(const QString& text, int ms = 3000) {
    return WaitUntil([&] { return memoText() == text; }, ms);
  }
  std::unique_ptr<TForm1> form;
  // The main window's session: its port.
  CommPort& port() { return form->session().port(); }
  RuvUruPage* page = nullptr;
  Ui::RuvUruPage* t = nullptr;
};

QString HexLines(const QByteArray& bytes) {
  QString out;
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (i > 0 && i % 20 == 0) out += '\n';
    out += QString::asprintf("%02X  ", static_cast<uint8_t>(bytes[i]));
  }
  return out;
}
}  // namespace

TEST_F(RuvUruTerminal, OpeningSendsTwoReturnsAndShowsTextAsItArrives) {
  page->Open();
  EXPECT_TRUE(WaitUntil([&] { return peer->got() == "\r\r"; }));
  link->send("AB\r\nC");
  EXPECT_TRUE(shows("AB\nC"));
  page->ClearScreen();
  t->HexCheckBox->setChecked(true);
  link->send(std::string("\0\n", 2));
  EXPECT_TRUE(shows("00  0A  "));
}

TEST_F(RuvUruTerminal, EveryByteOfALargeBinaryStreamIsShownInOrder) {
  t->HexCheckBox->setChecked(true);
  page->Open();
  QByteArray bytes(240 * 20, '\0');  // 240 hex lines: below the cap
  for (char& b : bytes) b = static_cast<char>(QRandomGenerator::global()->bounded(256));
  for (qsizetype i = 0; i < bytes.size(); i += 512) link->send(bytes.mid(i, 512).toStdString());
  EXPECT_TRUE(shows(HexLines(bytes), 5000));
  EXPECT_EQ(port().overrunBytes(), 0u);
}

TEST_F(RuvUruTerminal, TheMemoStopsAtAThousandLinesKeepingTheFirst) {
  page->Open();
  std::string lines;
  for (int i = 0; i < 2000; ++i) lines += "line " + std::to_string(i) + "\r\n";
  link->send(lines);
  ASSERT_TRUE(WaitUntil([&] { return memoText().endsWith("line 1999\n"); }, 5000));
  const QTextDocument* doc = t->Memo1->document();
  EXPECT_LT(doc->blockCount(), 1001);
  EXPECT_EQ(doc->firstBlock().text(), "line 0");
  EXPECT_EQ(doc->findBlockByNumber(1).text(),
            "line " + QString::number(2000 - doc->blockCount() + 2));

  // Enters typed with Echo on add lines behind the display's back.
  t->EchoCheckBox->setChecked(true);
  t->Memo1->moveCursor(QTextCursor::End);
  for (int i = 0; i < 20; ++i) QTest::keyClick(t->Memo1, Qt::Key_Return);
  link->send("reply\r\n");
  ASSERT_TRUE(WaitUntil([&] { return memoText().endsWith("reply\n"); }));
  EXPECT_LE(doc->blockCount(), 1000);
  EXPECT_EQ(doc->firstBlock().text(), "line 0");
}

TEST_F(RuvUruTerminal, APasteOfTwoThousandLinesKeepsTheMemoAtAThousandAsRepliesCome) {
  showTerminalPage();
  QStringList pasted;
  for (int i = 0; i < 2000; ++i) pasted.append("pasted " + QString::number(i));
  QGuiApplication::clipboard()->setText(pasted.join('\n'));
  QTest::keyClick(t->Memo1, Qt::Key_V, Qt::ControlModifier);  // the memo is still editable
  EXPECT_TRUE(t->Memo1->isReadOnly());
  const QTextDocument* doc = t->Memo1->document();
  EXPECT_LE(doc->blockCount(), 1000);
  EXPECT_EQ(doc->firstBlock().text(), "pasted 0");
  EXPECT_EQ(doc->lastBlock().text(), "pasted 1999");
  int most = 0;
  for (int i = 0; i < 30; ++i) {
    link->send("reply " + std::to_string(i) + "\r\n");
    const QString last = "reply " + QString::number(i) + "\n";
    ASSERT_TRUE(WaitUntil([&] { return memoText().endsWith(last); })) << i;
    most = std::max(most, doc->blockCount());
  }
  EXPECT_LE(most, 1000);
  EXPECT_EQ(doc->firstBlock().text(), "pasted 0");
}

TEST_F(RuvUruTerminal, CopyTakesTheFocusedSelectionAndPasteOnlyShowsTheText) {
  showTerminalPage();
  link->send("hello radio");
  ASSERT_TRUE(shows("hello radio"));
  page->SelectAll1Click();
  page->Copy1Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello radio");

  t->TransmitEdit->setText("Marvolin");
  t->TransmitEdit->setFocus();
  t->TransmitEdit->setSelection(0, 4);
  page->Copy1Click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "Marv");
  page->Paste1Click();  // the memo does not have the focus
  EXPECT_EQ(memoText(), "hello radio");

  t->Memo1->setFocus();
  t->Memo1->moveCursor(QTextCursor::End);
  page->Paste1Click();
  EXPECT_EQ(memoText(), "hello radioMarv");
  EXPECT_TRUE(t->Memo1->isReadOnly());
  link->send("!");
  EXPECT_TRUE(shows("hello radioMarv!"));
  EXPECT_EQ(peer->got(), "\r\r") << "pasted text is not sent";
}

// F1, F2, F5 and F8 act wherever the page has the focus; the key itself is not sent.
TEST_F(RuvUruTerminal, FunctionKeysToggleTheOutputLinesEchoAndBinaryMode) {
  struct Row {
    Qt::Key key;
    std::function<bool()> state;
  };
  const Row rows[] = {
      {Qt::Key_F1, [&] { return link->dtr(); }},
      {Qt::Key_F2, [&] { return link->rts(); }},
      {Qt::Key_F5, [&] { return t->EchoCheckBox->isChecked(); }},
      {Qt::Key_F8, [&] { return t->BinaryCheckBox->isChecked(); }},
  };
  for (const Row& r : rows) {
    for (QWidget* on : std::initializer_list<QWidget*>{t->Memo1, t->TransmitEdit, t->HexCheckBox}) {
      const bool before = r.state();
      QTest::keyClick(on, r.key);
      EXPECT_NE(r.state(), before) << QKeySequence(r.key).toString().toStdString() << " on "
                                   << on->objectName().toStdString();
    }
  }
  EXPECT_EQ(peer->got(), "");
  EXPECT_EQ(memoText(), "");

  // Binary Mode, now on after three presses, shows the line-end bytes on the line.
  page->Open();
  link->send("A\r\nB");
  EXPECT_TRUE(shows(QString("A") + QChar(0x240D) + QChar(0x240A) + "B"));
}

TEST_F(RuvUruTerminal, TypingWithEchoOffShowsOnlyTheRadiosEcho) {
  auto echo = std::make_shared<EchoPeer>();
  link->setPeer(echo);
  page->Open();
  t->Memo1->setFocus();
  QTest::keyClicks(t->Memo1, "hi");
  EXPECT_TRUE(shows("\n\nhi"));  // the opening returns come back too
  EXPECT_EQ(echo->got(),
            "\r\r"
            "hi");
  page->ClearScreen();
  t->EchoCheckBox->setChecked(true);
  QTest::keyClicks(t->Memo1, "k");
  EXPECT_TRUE(shows("kk"));
}

TEST_F(RuvUruTerminal, SingleTransmitSendsOnceAndRepeatRunsUntilStopOrF6) {
  form->uiForTests()->SingleTransmit->setChecked(true);
  t->TransmitEdit->setText("Marv");
  t->TransmitButton->click();
  ASSERT_TRUE(WaitUntil([&] { return !page->transmitRunning(); }));
  ProcessEventsFor(100);
  EXPECT_EQ(peer->got(), "Marv");

  form->uiForTests()->SingleTransmit->setChecked(false);
  for (QPushButton* stop : {t->StopButton, static_cast<QPushButton*>(nullptr)}) {
    link->clearWritten();
    QTest::keyClick(t->TransmitEdit, Qt::Key_F6);
    ASSERT_TRUE(WaitUntil([&] { return link->writtenText().size() >= 40; }));
    if (stop)
      stop->click();
    else
      QTest::keyClick(t->TransmitEdit, Qt::Key_F6);
    EXPECT_FALSE(page->transmitRunning());
    ProcessEventsFor(100);
    const size_t sent = link->writtenText().size();
    ProcessEventsFor(200);
    EXPECT_EQ(link->writtenText().size(), sent) << "still sending";
    EXPECT_EQ(sent % 4, 0u);
  }
}

// The repeat thread asks about a failed send with a real box and waits for the answer, so a
// press made while that box is open lands exactly while the thread is finishing its last send.
TEST_F(RuvUruTerminal, TransmitPressedWhileTheLastSendIsUnderWayIsNeverLost) {
  struct Row {
    const char* name;
    bool single;
    std::vector<QPushButton*> pressedInFirstBox;
    std::vector<QMessageBox::StandardButton> answers;  // one per box the thread shows
  };
  const Row rows[] = {
      {"Single Transmit pressed again sends again",
       true,
       {t->TransmitButton},
       {QMessageBox::Ok, QMessageBox::Ok}},
      {"Stop then Transmit goes on sending",
       false,
       {t->StopButton, t->TransmitButton},
       {QMessageBox::Ok, QMessageBox::Cancel}},
      {"Stop ends after the send", false, {t->StopButton}, {QMessageBox::Ok}},
  };
  form->uiForTests()->ShowCommErrors->setChecked(true);
  port().close();  // every send fails and asks
  MessageBoxScript::end();
  for (const Row& r : rows) {
    form->uiForTests()->SingleTransmit->setChecked(r.single);
    size_t boxes = 0;
    QTimer answerer;
    answerer.setInterval(5);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      if (boxes == 0)
        for (QPushButton* b : r.pressedInFirstBox) b->click();
      const auto answer = boxes < r.answers.size() ? r.answers[boxes] : QMessageBox::Cancel;
      ++boxes;
      box->button(answer)->click();
    });
    answerer.start();
    t->TransmitButton->click();
    ASSERT_TRUE(WaitUntil([&] { return !page->transmitThreadRunning(); })) << r.name;
    EXPECT_FALSE(page->transmitRunning()) << r.name;
    EXPECT_EQ(boxes, r.answers.size()) << r.name;
  }
  MessageBoxScript::begin();
}

// A typed byte waiting to go out (held by flow control) is an exchange of its own: a tool's
// command written from an event handler meanwhile (a tool window closed, a timer) is refused
// rather than sent in between, and the byte goes out alone once the line frees.
TEST_F(RuvUruTerminal, ACommandCannotCutInWhileATypedByteIsHeld) {
  page->Open();
  t->Memo1->setFocus();
  ASSERT_TRUE(WaitUntil([&] { return peer->got() == "\r\r"; }));
  link->stallWrites(true);
  int refusedWhileHeld = -1;
  QTimer::singleShot(50, [&] {
    refusedWhileHeld = WriteRawCommand(port(), "kd0") ? 0 : 1;
    QTimer::singleShot(50, [&] { link->stallWrites(false); });
  });
  QTest::keyClick(t->Memo1, 'x');
  EXPECT_EQ(refusedWhileHeld, 1) << "the timer ran inside the held write";
  EXPECT_TRUE(WaitUntil([&] { return peer->got() == "\r\rx"; })) << peer->got();
  ProcessEventsFor(100);
  EXPECT_EQ(peer->got(), "\r\rx");
  EXPECT_TRUE(MessageBoxScript::shown().empty());
}

TEST_F(RuvUruTerminal, ConfigModeSendsTheEscapeTextAndMarksTheRecord) {
  form->Config.configMode = false;
  QTest::keyClick(t->Memo1, Qt::Key_F3);
  EXPECT_EQ(peer->got(), ":krx6310");
  EXPECT_TRUE(form->Config.configMode);
  QTest::keyClicks(t->Memo1, "m>");
  QTest::keyClick(t->Memo1, Qt::Key_Return);
  EXPECT_FALSE(form->Config.configMode);
}

TEST_F(RuvUruTerminal, FindGoesOnAfterAFailedPartialMatchAndFromTheSelection) {
  t->Memo1->setPlainText("aab xab");
  page->FindDialog1Find("ab");
  EXPECT_EQ(t->Memo1->textCursor().selectionStart(), 1);
  EXPECT_EQ(t->Memo1->textCursor().selectedText(), "ab");
  page->FindDialog1Find("ab");
  EXPECT_EQ(t->Memo1->textCursor().selectionStart(), 5);
  page->FindDialog1Find("ab");  // no further match: the selection stays
  EXPECT_EQ(t->Memo1->textCursor().selectionStart(), 5);
  page->FindDialog1Find("Ab");
  EXPECT_EQ(t->Memo1->textCursor().selectionStart(), 5);
}

TEST(TerminalPrintPlan, SelectionsCutAtPairsAndCopiesFollowCollate) {
  EXPECT_EQ(SelectionLines("a\r\nb\n\rc\rd\ne"), QStringList({"a", "b", "c\rd\ne"}));
  EXPECT_EQ(SelectionLines(""), QStringList({""}));
  EXPECT_EQ(PageLines({"1", "2", "3"}, 2).size(), 2u);
  EXPECT_EQ(PrintOrder(2, 2, true), (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(PrintOrder(2, 2, false), (std::vector<int>{0, 0, 1, 1}));
}

// The page count of a PDF file; -1 when it is missing or no PDF.
static int PdfPages(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (!bytes.startsWith("%PDF")) return -1;
  return static_cast<int>(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") +
                          bytes.count("/Type /Page>") + bytes.count("/Type /Page "));
}

// Lines follow each other at the font's whole height: a page holds exactly as many as fit at
// that pitch, one more starts a second page.
TEST(TerminalPrintPlan, APageHoldsTheLinesThatFitAtTheFontsHeight) {
  const QFont font("Monospace", 10);
  const QString pdf = QDir::current().filePath("lines.pdf");
  auto pdfPrinter = [&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
  };
  QPrinter probe;
  pdfPrinter(probe);
  QPainter painter(&probe);
  painter.setFont(font);
  const int perPage = painter.viewport().height() / painter.fontMetrics().height();
  ASSERT_LT(painter.fontMetrics().boundingRect('W').height(), painter.fontMetrics().height())
      << "the glyph's own box must be shorter than the line for this case to tell them apart";
  painter.end();
  for (const auto& [lines, pages] : {std::pair{perPage, 1}, std::pair{perPage + 1, 2}}) {
    QPrinter printer;
    pdfPrinter(printer);
    ASSERT_TRUE(PrintText(printer, font, QStringList(lines, QString("W"))));
    EXPECT_EQ(PdfPages(pdf), pages) << lines << " lines";
  }
}

TEST_F(RuvUruTerminal, PrintingASelectionWritesItsLinesToThePrinter) {
  t->Memo1->setPlainText("first\nsecond\nthird");
  QTextCursor c = t->Memo1->textCursor();
  c.setPosition(0);
  c.setPosition(12, QTextCursor::KeepAnchor);  // "first", "second"
  t->Memo1->setTextCursor(c);
  const QString pdf = QDir::current().filePath("out.pdf");
  SetPrintDialogRunner([&](QPrinter& printer) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPrintRange(QPrinter::Selection);
    printer.setCopyCount(3);
    printer.setCollateCopies(false);
    return true;
  });
  page->Print1Click();
  EXPECT_EQ(PdfPages(pdf), 3);
}

TEST_F(RuvUruTerminal, OpeningThePageSwitchesTheMenusAndLeavingItRestarts) {
  QTabWidget* tabs = form->uiForTests()->PageControl1;
  form->DisplayRuvuru();
  tabs->setCurrentWidget(form->uiForTests()->RuvUruTab);
  EXPECT_TRUE(page->displayRunning());
  EXPECT_TRUE(form->uiForTests()->Print1->isVisible());
  EXPECT_FALSE(form->uiForTests()->Load1->isVisible());
  EXPECT_FALSE(form->uiForTests()->RestartButton->isEnabled());
  // Without automatic detection the restart shows the pages without a radio instead of the
  // start-up window.
  std::ofstream("init.ini") << "AutoDetect=0\r\n";
  Prefs.AutoDetect = 0;
  MessageBoxScript::begin();
  tabs->setCurrentWidget(form->uiForTests()->NetworkPage);
  const std::vector<ShownMessage> shown = MessageBoxScript::shown();
  MessageBoxScript::end();
  EXPECT_FALSE(page->displayRunning());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front().caption, "Restart Program");
  EXPECT_FALSE(form->uiForTests()->Print1->isVisible());
  EXPECT_TRUE(form->uiForTests()->Load1->isVisible());
}
