// SPDX-License-Identifier: Apache-2.0
#pragma once
// While one lives, this process can start no thread: every new thread asks for more stack than
// there is address space, as when the system has run out of threads or memory.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstddef>

class NoNewThreads {
 public:
  NoNewThreads() {
    pthread_attr_t attr;
    EXPECT_EQ(pthread_getattr_default_np(&attr), 0);
    pthread_attr_getstacksize(&attr, &before_);
    pthread_attr_setstacksize(&attr, std::size_t{1} << 50);
    EXPECT_EQ(pthread_setattr_default_np(&attr), 0);
    pthread_attr_destroy(&attr);
  }
  ~NoNewThreads() {
    pthread_attr_t attr;
    pthread_getattr_default_np(&attr);
    pthread_attr_setstacksize(&attr, before_);
    pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
  }
  NoNewThreads(const NoNewThreads&) = delete;
  NoNewThreads& operator=(const NoNewThreads&) = delete;

 private:
  std::size_t before_ = 0;
};
