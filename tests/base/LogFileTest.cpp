// SPDX-License-Identifier: Apache-2.0
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "LogFile.h"

namespace fs = std::filesystem;

namespace {
// The file is read in binary so its CR LF line ends survive. A missing file gives an empty string.
std::string readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// This creates the file, or truncates it, to exactly size bytes of 'x'.
void writeFile(const std::string& name, std::size_t size) {
  std::ofstream out(name, std::ios::binary);
  out << std::string(size, 'x');
}

struct LogFileTest : testing::Test {
  void SetUp() override {
    // The header is made pending again so that each test's first write starts with it. Errors are
    // collected as "caption: text" instead of being shown.
    ResetLogHeaderPending();
    SetLogErrorReporter([this](const std::string& text, const std::string& caption) {
      errors.push_back(caption + ": " + text);
    });
  }
  void TearDown() override {
    SetLogErrorReporter(nullptr);
    SetLogViewerOpener(nullptr);
  }
  std::vector<std::string> errors;
};
}  // namespace

TEST_F(LogFileTest, FirstCallWritesTheRunHeaderThenTheText) {
  // Passing false leaves the line open, so the first two calls make the one line "Radio found on
  // COM1".
  WriteLogFile("Radio found on ", false);
  WriteLogFile("COM1", true);
  WriteLogFile("Next", true);
  const std::string log = readFile("logfile.dat");
  const std::string first = "New Data------------------------------------------\r\n";
  ASSERT_EQ(log.substr(0, first.size()), first);
  EXPECT_EQ(first.size(), 52u);  // "New Data" and 42 hyphens, then CR LF
  // The second line is the date line, recognised by its "  |  " separator.
  const std::size_t dateEnd = log.find("\r\n", first.size());
  const std::string dateLine = log.substr(first.size(), dateEnd - first.size());
  EXPECT_NE(dateLine.find("  |  "), std::string::npos) << dateLine;
  EXPECT_EQ(log.substr(dateEnd + 2), "Radio found on COM1\r\nNext\r\n");
}

TEST_F(LogFileTest, RotatesOnlyAboveOneMillionBytesIntoTheFirstFreeBackup) {
  writeFile("logfile.dat", 1000000);
  WriteLogFile("a", true);
  // A file of exactly 1000000 bytes is not over the limit, so the write appends and the file grows
  // past it.
  EXPECT_FALSE(fs::exists("logfile0.bak")) << "1000000 bytes itself does not rotate";
  EXPECT_GT(fs::file_size("logfile.dat"), 1000000u);

  // Now above the limit: with 0 and 1 taken, the next call moves the log to logfile2.bak.
  writeFile("logfile0.bak", 1);
  writeFile("logfile1.bak", 1);
  const auto oldSize = fs::file_size("logfile.dat");
  WriteLogFile("b", true);
  ASSERT_TRUE(fs::exists("logfile2.bak"));
  EXPECT_EQ(fs::file_size("logfile2.bak"), oldSize);
  EXPECT_EQ(readFile("logfile.dat"), "b\r\n") << "the header is written once per run";
}

TEST_F(LogFileTest, FailedRotationKeepsTheOldContent) {
  writeFile("logfile.dat", 1000001);
  // When the rename fails, the oversized log is kept and the new line is appended to it.
  FailLogRenamesForTest(true);
  WriteLogFile("c", true);
  FailLogRenamesForTest(false);
  const std::string log = readFile("logfile.dat");
  EXPECT_EQ(log.substr(0, 1000001), std::string(1000001, 'x'));
  EXPECT_EQ(log.substr(log.size() - 3), "c\r\n");
}

TEST_F(LogFileTest, UnwritableLogIsReportedOnceCountedAndUsedAgainWhenItCanBe) {
  // A directory standing at the log's name makes every open fail.
  fs::create_directory("logfile.dat");
  for (int i = 0; i < 35; ++i) WriteLogFile("lost", true);
  ASSERT_EQ(errors.size(), 1u) << "one report per run, not one per line";
  EXPECT_EQ(errors[0], "LogFile Error: Erroring opening logfile.dat");
  EXPECT_EQ(LogWriteFailures(), 35u);

  // Once the directory is gone, the next write succeeds. No earlier write had written the header,
  // so it comes first, and the failure count stays where it was.
  fs::remove("logfile.dat");
  WriteLogFile("kept", true);
  EXPECT_EQ(readFile("logfile.dat").substr(0, 8), "New Data") << "the header was still pending";
  EXPECT_EQ(LogWriteFailures(), 35u);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LogFileTest, LinesFromSeveralThreadsDoNotInterleave) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) WriteLogFile("thread" + std::to_string(t) + "-line", true);
    });
  for (auto& th : threads) th.join();
  std::stringstream log(readFile("logfile.dat"));
  std::string line;
  int lines = 0;
  // The header line and the date line are skipped.
  std::getline(log, line);
  std::getline(log, line);
  while (std::getline(log, line)) {
    // "threadN-line" is 12 characters, plus the '\r' that getline leaves when it splits at '\n',
    // giving 13.
    EXPECT_TRUE(line.size() == 13 && line.substr(0, 6) == "thread" && line.back() == '\r') << line;
    ++lines;
  }
  EXPECT_EQ(lines, 800);
}

TEST_F(LogFileTest, ACapturedThreadKeepsItsLinesWhileOthersWrite) {
  WriteLogFile("before", true);
  std::vector<std::string> kept;
  std::thread worker([&] {
    // While the capture lives on this thread, its finished lines are kept as strings without CR
    // LF. The piece never ended is not returned, and none of these lines reach the file.
    LogCapture capture;
    WriteLogFile("No baudrate found for ", false);
    WriteLogFile("COM2", false);
    WriteLogFile(".", true);
    WriteLogFile("second", true);
    WriteLogFile("never ended", false);
    kept = capture.take();
  });
  worker.join();
  WriteLogFile("after", true);
  EXPECT_EQ(kept, (std::vector<std::string>{"No baudrate found for COM2.", "second"}));
  const std::string log = readFile("logfile.dat");
  EXPECT_EQ(log.substr(log.find("before")), "before\r\nafter\r\n");
}

// Two threads build their lines from pieces at the same time, each about its own port.
TEST_F(LogFileTest, LinesBuiltFromPiecesStayWholePerThreadAndNameTheirPortOnlyWhenAsked) {
  for (const bool prefixes : {false, true}) {
    SCOPED_TRACE(prefixes ? "prefixes" : "no prefixes");
    // Each pass deletes the log and makes the header pending, so its counts start from an empty
    // file.
    std::filesystem::remove("logfile.dat");
    ResetLogHeaderPending();
    SetLogPortPrefixes(prefixes);
    std::vector<std::thread> threads;
    for (const std::string port : {"COM3", "COM4"})
      threads.emplace_back([port] {
        // The scope names this thread's port. With prefixes on, each line starts "COM3: " or
        // "COM4: ".
        const LogPortScope about(port);
        for (int i = 0; i < 200; ++i) {
          WriteLogFile("Radio found on ", false);
          WriteLogFile(port, false);
          WriteLogFile(" at ", false);
          WriteLogFile("9600", true);
        }
        // A text holding "\r\n" becomes two lines, "reply" and ">", and each gets the prefix.
        WriteLogFile("reply\r\n>", true);
      });
    for (auto& th : threads) th.join();
    // Prefixes are switched off before any check, so the tests after this one start without them.
    SetLogPortPrefixes(false);
    std::stringstream log(readFile("logfile.dat"));
    std::string line;
    std::getline(log, line);
    std::getline(log, line);
    std::map<std::string, int> counts;
    while (std::getline(log, line)) ++counts[line];
    const std::string p3 = prefixes ? "COM3: " : "", p4 = prefixes ? "COM4: " : "";
    std::map<std::string, int> expected;
    expected[p3 + "Radio found on COM3 at 9600\r"] += 200;
    expected[p4 + "Radio found on COM4 at 9600\r"] += 200;
    for (const std::string& p : {p3, p4}) {
      ++expected[p + "reply\r"];
      ++expected[p + ">\r"];
    }
    EXPECT_EQ(counts, expected);
  }
}

TEST_F(LogFileTest, ViewingCopiesTheLogAndOpensTheCopy) {
  std::string opened;
  SetLogViewerOpener([&](const std::string& path) {
    opened = path;
    return true;
  });
  // With no log file, the viewer reports the open error and nothing is opened.
  ViewLogFile();
  EXPECT_EQ(errors, std::vector<std::string>{"LogFile Error: Erroring opening logfile.dat"});
  EXPECT_TRUE(opened.empty());

  WriteLogFile("seen", true);
  writeFile("logfile.txt", 5000);
  // The log is copied over the earlier 5000-byte logfile.txt, and the copy's path is what gets
  // opened.
  ViewLogFile();
  EXPECT_EQ(opened, "logfile.txt");
  EXPECT_EQ(readFile("logfile.txt"), readFile("logfile.dat"));
}

// The viewer's copy replaces whatever stands at logfile.txt (a link planted there is not
// followed) and never waits on a FIFO at the log's name.
TEST_F(LogFileTest, TheViewersCopyFollowsNoLinkAndWaitsOnNoFifo) {
  std::string opened;
  SetLogViewerOpener([&](const std::string& path) {
    opened = path;
    return true;
  });
  WriteLogFile("seen", true);
  writeFile("victim", 3);
  fs::create_symlink("victim", "logfile.txt");
  ViewLogFile();
  EXPECT_EQ(opened, "logfile.txt");
  EXPECT_EQ(readFile("victim"), "xxx") << "the link's target is untouched";
  EXPECT_FALSE(fs::is_symlink("logfile.txt"));
  EXPECT_EQ(readFile("logfile.txt"), readFile("logfile.dat"));

  opened.clear();
  fs::remove("logfile.dat");
  ASSERT_EQ(::mkfifo("logfile.dat", 0600), 0);
  // ViewLogFile runs on its own thread so that a copy blocked on the FIFO cannot hang the test.
  std::thread view([] { ViewLogFile(); });
  // A copy that blocked on the FIFO would only end once a writer came: this one.
  bool ended = false;
  // The test polls for up to 300 × 10 ms = 3 s for the error report.
  for (int i = 0; i < 300 && !ended; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ended = !errors.empty();
  }
  if (!ended) {
    // Opening the write end without blocking lets a blocked reader finish, so join returns either
    // way.
    const int unblock = ::open("logfile.dat", O_WRONLY | O_NONBLOCK);
    if (unblock >= 0) ::close(unblock);
  }
  view.join();
  EXPECT_TRUE(ended) << "the copy waited on the FIFO";
  EXPECT_EQ(errors, std::vector<std::string>{"LogFile Error: Erroring opening logfile.dat"});
  EXPECT_TRUE(opened.empty());
  fs::remove("logfile.dat");
}

// In a shared folder (world-writable, sticky, as /tmp) a link at the log's name is followed
// only when it is the user's own and leads somewhere; a FIFO there is not written either (it
// would hold every line). A refused log is reported once and its lines counted, as any log
// that cannot be opened.
TEST_F(LogFileTest, InASharedFolderOnlyTheUsersOwnLinksAreFollowed) {
  const fs::path home = fs::current_path();
  fs::create_directory("shared");
  // 01777 makes the folder world-writable with the sticky bit set.
  ASSERT_EQ(::chmod("shared", 01777), 0);
  fs::current_path("shared");
  writeFile("victim", 3);
  struct Row {
    const char* name;
    bool foreignLink, dangling, fifo, written;
  } rows[] = {
      {"the user's own link", false, false, false, true},
      {"a link to nothing", false, true, false, false},
      {"a FIFO", false, false, true, false},
      {"another user's link", true, false, false, false},  // last: it needs root
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The working directory is restored before GTEST_SKIP, because the skip returns from the test.
    if (row.foreignLink && ::geteuid() != 0) {
      fs::current_path(home);
      GTEST_SKIP() << "another user's link: only root can give a link away; the rows before "
                      "it passed";
    }
    // Each row starts fresh: the victim reset to "xxx", the errors cleared and the header pending.
    fs::remove("logfile.dat");
    writeFile("victim", 3);
    errors.clear();
    ResetLogHeaderPending();
    if (row.fifo) {
      ASSERT_EQ(::mkfifo("logfile.dat", 0600), 0);
    } else {
      fs::create_symlink(row.dangling ? "nowhere" : "victim", "logfile.dat");
      if (row.foreignLink) {
        // This hands the link to a uid other than the test's own.
        ASSERT_EQ(::lchown("logfile.dat", 65534, 65534), 0);
      }
    }
    // The count before the write, so that only the refused rows expect it to grow by exactly one.
    const uint64_t failures = LogWriteFailures();
    WriteLogFile("line", true);
    if (row.written) {
      EXPECT_NE(readFile("victim").find("line\r\n"), std::string::npos);
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(readFile("victim"), "xxx");
      // A dangling link must not be followed, or it would create the file it points to.
      EXPECT_FALSE(fs::exists("nowhere"));
      EXPECT_EQ(LogWriteFailures(), failures + 1);
      EXPECT_EQ(errors.size(), 1u);
    }
  }
  fs::remove("logfile.dat");
  fs::current_path(home);
}
