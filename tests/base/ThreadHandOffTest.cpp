// SPDX-License-Identifier: Apache-2.0
// Work handed between threads through ThreadHandOff: it runs on the receiving thread, in the
// order each thread handed it over, a waiting call returns with its work done, work that runs a
// nested event loop lets the later work run inside it, and work left when the object goes is
// dropped. The thread checker runs these too.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ThreadHandOff.h"
#include "WaitUntil.h"

TEST(ThreadHandOff, WorkFromSeveralThreadsRunsOnTheReceiverInEachThreadsOrder) {
  ThreadHandOff handOff;
  constexpr int kThreads = 4, kEach = 200;
  std::vector<std::pair<int, int>> ran;  // poster, sequence; touched on this thread only
  bool elsewhere = false;
  QThread* const receiver = QThread::currentThread();
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t)
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        handOff.post([&, t, i] {
          elsewhere = elsewhere || QThread::currentThread() != receiver;
          ran.emplace_back(t, i);
        });
    });
  for (auto& p : posters) p.join();
  ASSERT_TRUE(WaitUntil([&] { return ran.size() == kThreads * kEach; }, 10000)) << ran.size();
  EXPECT_FALSE(elsewhere);
  std::map<int, int> next;
  for (const auto& [poster, sequence] : ran) EXPECT_EQ(sequence, next[poster]++) << poster;
}

TEST(ThreadHandOff, AWaitingCallReturnsWithItsWorkDoneOnTheOtherThread) {
  QThread thread;
  auto* handOff = new ThreadHandOff;
  handOff->moveToThread(&thread);
  thread.start();
  std::string value;
  QThread* ranOn = nullptr;
  for (int i = 0; i < 50; ++i) {
    handOff->call([&, i] {
      value += std::to_string(i % 10);
      ranOn = QThread::currentThread();
    });
    ASSERT_EQ(value.size(), static_cast<std::size_t>(i + 1)) << "the call returned before its work";
  }
  EXPECT_EQ(ranOn, &thread);
  // On its own thread a call runs at once.
  bool nested = false;
  handOff->call([&] { handOff->call([&] { nested = true; }); });
  EXPECT_TRUE(nested);
  thread.quit();
  thread.wait();
  handOff->joined();
  delete handOff;
}

// Work that waits in a nested event loop (as the user-interface thread waits for a reply) sees
// the work handed over after it run meanwhile, in order.
TEST(ThreadHandOff, WorkThatRunsANestedLoopLetsTheLaterWorkRunInOrder) {
  ThreadHandOff handOff;
  std::vector<std::string> steps;
  handOff.post([&] {
    steps.push_back("first begins");
    QEventLoop loop;
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);  // only if the second never runs
    handOff.post([&] { loop.quit(); });                  // after the second and the third
    loop.exec();
    steps.push_back("first ends");
  });
  handOff.post([&] { steps.push_back("second"); });
  handOff.post([&] { steps.push_back("third"); });
  ASSERT_TRUE(WaitUntil([&] { return steps.size() == 4; }, 10000));
  EXPECT_EQ(steps, (std::vector<std::string>{"first begins", "second", "third", "first ends"}));
}

TEST(ThreadHandOff, WorkLeftWhenItIsDestroyedIsDropped) {
  bool ran = false;
  auto handOff = std::make_unique<ThreadHandOff>();
  handOff->post([&] { ran = true; });
  handOff.reset();
  ProcessEventsFor(50);
  EXPECT_FALSE(ran);
}
