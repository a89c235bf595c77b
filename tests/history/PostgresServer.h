// SPDX-License-Identifier: Apache-2.0
#pragma once
// A private PostgreSQL server for one test: initdb in a temporary folder, a free loopback
// port, trust authentication for the user "postgres", its socket in the same folder, and
// stopped and removed with the object. Run as root (as `make test` is), the server runs as the
// unprivileged user nobody, since PostgreSQL refuses to run as root.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include "HistoryDestination.h"

class PostgresServer {
 public:
  PostgresServer() : dir_(QDir::tempPath() + "/qlwpg-XXXXXX") {
    if (!dir_.isValid()) {
      problem_ = "no temporary folder";
      return;
    }
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody ||
          ::chown(dir_.path().toLocal8Bit().constData(), nobody->pw_uid, nobody->pw_gid) != 0) {
        problem_ = "unable to hand the server's folder to the user nobody";
        return;
      }
    }
    if (!tool("initdb", {"-D", data(), "-U", "postgres", "-A", "trust", "--no-sync", "-E", "UTF8",
                         "--locale=C"}))
      return;
    // A port another program takes between the choice and the start: the next one is tried.
    for (int attempt = 0; attempt < 5 && !running_; ++attempt) {
      port_ = freePort();
      start();
    }
  }
  ~PostgresServer() { stop(); }
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  bool running() const { return running_; }
  QString problem() const { return problem_; }
  int port() const { return port_; }

  bool start() {
    const QString options = QString(
                                "-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off "
                                "-c full_page_writes=off -c max_connections=40")
                                .arg(port_)
                                .arg(dir_.path());
    running_ = tool("pg_ctl", {"-D", data(), "-o", options, "-l", dir_.path() + "/log", "-w", "-t",
                               "60", "start"});
    return running_;
  }
  // Immediately, as a server that loses its power or its network.
  bool stop() {
    if (!running_) return true;
    running_ = !tool("pg_ctl", {"-D", data(), "-m", "immediate", "-w", "stop"});
    return !running_;
  }

  HistoryDestination destination(const QString& database = "postgres") const {
    HistoryDestination d;
    d.kind = HistoryDestination::Kind::Postgres;
    d.host = "127.0.0.1";
    d.port = port_;
    d.user = "postgres";
    d.database = database;
    return d;
  }
  QString url(const QString& database = "postgres") const {
    return QString("postgresql://postgres@127.0.0.1:%1/%2").arg(port_).arg(database);
  }

  // Runs one statement as the superuser; false with the server's message in problem().
  bool execute(const QString& sql, const QString& database = "postgres") {
    const QString name = "pg-admin-" + QUuid::createUuid().toString();
    bool ok = false;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", name);
      db.setHostName("127.0.0.1");
      db.setPort(port_);
      db.setUserName("postgres");
      db.setDatabaseName(database);
      if (db.open()) {
        QSqlQuery q(db);
        ok = q.exec(sql);
        if (!ok) problem_ = q.lastError().text();
        db.close();
      } else {
        problem_ = db.lastError().text();
      }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
  }

 private:
  QString data() const { return dir_.path() + "/data"; }

  static QString binary(const QString& name) {
    const QStringList versions =
        QDir("/usr/lib/postgresql").entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    return versions.isEmpty() ? name : "/usr/lib/postgresql/" + versions.last() + "/bin/" + name;
  }

  bool tool(const QString& name, const QStringList& args) {
    QProcess p;
    p.setWorkingDirectory(dir_.path());
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0) {
      p.setProgram("runuser");
      p.setArguments(QStringList{"-u", "nobody", "--", binary(name)} + args);
    } else {
      p.setProgram(binary(name));
      p.setArguments(args);
    }
    p.start();
    if (p.waitForFinished(90000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
      return true;
    problem_ = name + ": " + QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return false;
  }

  static int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &size) == 0)
      port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }

  QTemporaryDir dir_;
  QString problem_;
  int port_ = 0;
  bool running_ = false;
};
