#include "Progress.h"

#include <cstdio>

Progress::Progress(bool live) : live_(live) {}

void Progress::step(const QString& port, const QString& text) {
  const QByteArray line = (port.isEmpty() ? text : port + ": " + text).toLocal8Bit();
  if (live_) {
    std::fprintf(stderr, "\r\033[K%s", line.constData());
    lineOpen_ = true;
  } else {
    std::fprintf(stderr, "%s\n", line.constData());
  }
  std::fflush(stderr);
}

void Progress::note(const QString& port, const QString& text) {
  endLive();
  const QByteArray line = (port.isEmpty() ? text : port + ": " + text).toLocal8Bit();
  std::fprintf(stderr, "%s\n", line.constData());
  std::fflush(stderr);
}

void Progress::endLive() {
  if (!lineOpen_) return;
  std::fprintf(stderr, "\r\033[K");
  lineOpen_ = false;
}
