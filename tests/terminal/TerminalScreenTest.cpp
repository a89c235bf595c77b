// SPDX-License-Identifier: Apache-2.0
// How received bytes become terminal lines, without a window.
#include <gtest/gtest.h>

#include <QStringList>

#include "TerminalScreen.h"

namespace {
// The memo after the screen's updates, as lines; applies a batch as the page does.
QStringList Apply(QStringList memo, const ScreenBatch& b) {
  // The memo always has a last line for the batch to extend, so an empty memo starts as one empty
  // line.
  if (memo.isEmpty()) memo.append(QString());
  // The erase count is capped at the last line's length, so a count larger than the line only
  // empties it; for example, "AB" with erase 5 becomes "".
  memo.last().chop(std::min<qsizetype>(b.erase, memo.last().size()));
  // Each newline in the batch text starts a new memo line, and the text before the first newline
  // joins the current last line.
  const QStringList added = b.text.split('\n');
  memo.last() += added.first();
  memo += added.mid(1);
  // Removal starts at index 1 and is capped at size minus two, so the first and last lines always
  // survive; with three lines and dropLines 10, only one line goes.
  if (b.dropLines > 0) memo.remove(1, std::min<qsizetype>(b.dropLines, memo.size() - 2));
  return memo;
}

QStringList Show(const QByteArray& bytes, ScreenOptions o = {}) {
  TerminalScreen screen;
  // Bytes are cast to uint8_t so values above 0x7F reach put() as non-negative numbers.
  for (char c : bytes) screen.put(static_cast<uint8_t>(c), o);
  // All of the screen's output is taken as a single batch and applied to an empty memo.
  return Apply({}, screen.take());
}

struct Case {
  const char* name;
  QByteArray bytes;
  ScreenOptions options;
  QStringList lines;
};
}  // namespace

TEST(TerminalScreen, BytesBecomeLines) {
  const ScreenOptions text, binary{true, false, false}, hex{false, true, false},
      sem{false, false, true};
  // These are the Unicode control pictures that Binary mode shows in place of CR and LF.
  const QString cr(QChar(0x240D)), lf(QChar(0x240A));
  const Case cases[] = {
      {"line end in text", QByteArray("AB\r\nC"), text, {"AB", "C"}},
      {"all five bytes on one line in Binary",
       QByteArray("AB\r\nC"),
       binary,
       {"AB" + cr + lf + "C"}},
      {"NUL is a blank in text", QByteArray("A\0B", 3), text, {"A B"}},
      {"NUL is a blank in Binary", QByteArray("\0", 1), binary, {" "}},
      {"NUL in hex", QByteArray("\0", 1), hex, {"00  "}},
      {"LF in hex", QByteArray("\n"), hex, {"0A  "}},
      {"backspace erases", QByteArray("X\b"), text, {""}},
      {"backspace on an empty line does nothing", QByteArray("\r\bY"), text, {"", "Y"}},
      {"SEM/SNAP echo erases one character", QByteArray("AX\b \b"), sem, {"A"}},
      {"plain backspace keeps the bytes after it", QByteArray("AX\bYZ"), text, {"AYZ"}},
      {"SEM/SNAP drops the two bytes after the backspace", QByteArray("AX\bYZW"), sem, {"AW"}},
      {"backspace is a character in Binary", QByteArray("X\b"), binary, {"X\b"}},
  };
  // Each case runs on a fresh screen, and its name is printed if it fails.
  for (const Case& c : cases) EXPECT_EQ(Show(c.bytes, c.options), c.lines) << c.name;
}

TEST(TerminalScreen, TextWrapsAt80AndHexAt78Columns) {
  const QString seventyNine(79, 'a');
  // The 79 a's and X fill column 80, so Y must start a new line.
  EXPECT_EQ(Show(seventyNine.toLatin1() + "XY"), QStringList({seventyNine + "X", "Y"}));
  // 20 bytes fill 80 hex columns; the 21st starts a new line.
  const QStringList hex = Show(QByteArray(21, '\x1f'), {false, true, false});
  ASSERT_EQ(hex.size(), 2);
  // Each byte takes four hex columns, two digits and two blanks, so 20 × 4 = 80.
  EXPECT_EQ(hex[0], QString("1F  ").repeated(20));
  EXPECT_EQ(hex[1], "1F  ");
}

TEST(TerminalScreen, ThousandLinesKeepTheFirstAndDropTheNextTen) {
  TerminalScreen screen;
  QStringList memo;
  for (int i = 0; i < 1003; ++i) {
    for (char c : QByteArray::number(i) + "\r") screen.put(static_cast<uint8_t>(c), {});
    // Taking a batch at i = 0, 97, 194 and so on splits the output, including any line drop,
    // across several batches.
    if (i % 97 == 0) memo = Apply(memo, screen.take());  // in several batches
  }
  memo = Apply(memo, screen.take());
  // After 1003 CRs the memo holds 1004 lines; one drop of ten leaves 994, whose last index is 993.
  EXPECT_EQ(screen.terminalLine(), 993);
  ASSERT_EQ(memo.size(), 994);
  EXPECT_EQ(memo[0], "0");
  // Lines "1" through "10" are the ten that were dropped.
  EXPECT_EQ(memo[1], "11");
  EXPECT_EQ(memo[992], "1002");
}

// Typing with Echo and pasting change the memo behind the screen's back; the limits still hold
// at the next byte however far the memo went past them.
TEST(TerminalScreen, AMemoPastTheLimitsIsCutBackByTheNextBytes) {
  struct Row {
    const char* name;
    int lines;       // memo lines before the bytes arrive
    int lastLength;  // characters on the last of them
    QByteArray bytes;
    qsizetype linesAfter;
    QString lastAfter;
  };
  const Row rows[] = {
      {"a line longer than 80 ends before the next character", 1, 120, "X", 2, "X"},
      {"2000 lines drop below the cap at the next line end", 2000, 0, "A\rB", 991, "B"},
      {"a count one past the cap drops ten", 1002, 0, "\r", 993, ""},
      {"below the limits nothing is dropped", 990, 79, "X\r", 991, ""},
  };
  for (const Row& r : rows) {
    QStringList memo;
    for (int i = 0; i < r.lines; ++i) memo.append("m" + QString::number(i));
    // The last line is replaced by lastLength x's, so the memo matches the column given to
    // resync().
    memo.last() = QString(r.lastLength, 'x');
    TerminalScreen screen;
    // resync() tells the screen the memo's last line index and column before any bytes arrive.
    screen.resync(r.lines - 1, r.lastLength);
    for (char c : r.bytes) screen.put(static_cast<uint8_t>(c), {});
    memo = Apply(memo, screen.take());
    EXPECT_EQ(memo.size(), r.linesAfter) << r.name;
    EXPECT_EQ(memo.last(), r.lastAfter) << r.name;
    EXPECT_EQ(screen.terminalLine(), memo.size() - 1) << r.name;
    // With a single line, memo.first() is the x-line, so the check that "m0" survives only applies
    // when there is more than one line.
    if (r.lines > 1) {
      EXPECT_EQ(memo.first(), "m0") << r.name;
    }
  }
}

TEST(TerminalScreen, BackspaceReachesTextAlreadyHandedOverAndMergedBatchesAgree) {
  TerminalScreen screen;
  const ScreenOptions o;
  for (char c : QByteArray("ABC")) screen.put(static_cast<uint8_t>(c), o);
  QStringList memo = Apply({}, screen.take());
  ScreenBatch merged;
  // Starting from "ABC": two backspaces and X give "AX"; two more backspaces erase X and A, the CR
  // starts a new line and "12" follows; the last backspace leaves "1".
  for (const QByteArray& part : {QByteArray("\b\bX"), QByteArray("\b\b\r12"), QByteArray("\b")}) {
    for (char c : part) screen.put(static_cast<uint8_t>(c), o);
    merged.merge(screen.take());
  }
  // The merged batch must carry erases that reach into text taken earlier, so it gives the same
  // memo as applying each batch in turn.
  EXPECT_EQ(Apply(memo, merged), QStringList({"", "1"}));
}
