// SPDX-License-Identifier: Apache-2.0
#pragma once
// The station's report file: one line per unit appended as it is decided, JSON lines, or CSV
// under a header when the name ends in ".csv". Each line is written whole and synced to the
// disk before append() returns, so a power cut loses at most the line being written; a line
// cut short (a full disk) is ended before the next one, which stays whole.
//
// The file is opened without following a symbolic link planted at its name, and must be a
// regular file. What it holds already is kept; a CSV file must begin with this report's header
// (as written here, or as a spreadsheet saved it: quoted, with a byte-order mark or CR LF).
// Lines may be appended from several threads. The file is locked (flock) while it is open, so a
// second station naming it is refused instead of mixing its lines in.
#include <QString>
#include <mutex>

#include "UnitReport.h"

class ReportFile {
 public:
  ReportFile() = default;
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Opens (or creates) the file; false with the reason, naming the file, when it cannot serve.
  bool open(const QString& path, QString& error);
  bool isOpen() const { return fd_ >= 0; }
  bool isCsv() const { return csv_; }
  // Appends the unit's line; false with the reason when it did not reach the disk whole.
  bool append(const UnitReport& unit, QString& error);
  // Takes room on the disk for a line to come, so that the line cannot be refused for want of
  // space later; false with the reason when the disk has none.
  bool reserveLine(QString& error);

 private:
  bool prepare(QString& error);
  bool writeLine(const QByteArray& line, QString& error);

  std::mutex mutex_;
  int fd_ = -1;
  bool csv_ = false;
  bool lineOpen_ = false;  // the file does not end with a line end
  QString path_;
};
