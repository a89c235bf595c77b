// SPDX-License-Identifier: Apache-2.0
#include "HistoryDestination.h"

#include <QUrl>
#include <QUrlQuery>

QString HistoryDestination::shown() const {
  if (kind == Kind::Sqlite) return file;
  QString text = "postgresql://";
  if (!user.isEmpty()) text += user + "@";
  return text + host + ":" + QString::number(port) + "/" + database;
}

std::optional<HistoryDestination> ParseHistoryDestination(const QString& text, QString* problem) {
  HistoryDestination d;
  const bool url = text.startsWith("postgresql://") || text.startsWith("postgres://");
  if (!url) {
    if (text.isEmpty()) {
      if (problem) *problem = "the history names no file";
      return std::nullopt;
    }
    d.file = text;
    return d;
  }
  const QUrl u(text, QUrl::StrictMode);
  if (!u.isValid() || u.path().size() < 2) {
    if (problem) *problem = "\"" + text + "\" is no postgresql://user:password@host:port/db URL";
    return std::nullopt;
  }
  d.kind = HistoryDestination::Kind::Postgres;
  d.host = u.host();
  d.port = u.port(5432);
  d.user = u.userName(QUrl::FullyDecoded);
  d.password = u.password(QUrl::FullyDecoded);
  d.database = u.path(QUrl::FullyDecoded).mid(1);
  const QUrlQuery query(u);
  if (query.hasQueryItem("host")) d.host = query.queryItemValue("host", QUrl::FullyDecoded);
  if (d.host.isEmpty()) d.host = "localhost";
  return d;
}
