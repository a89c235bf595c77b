// SPDX-License-Identifier: Apache-2.0
#include "Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>
#include <vector>

namespace {
// Where the build puts the program's compiled translations (qt_add_translations).
const QString kOwnTranslations = QStringLiteral(":/i18n");

std::vector<std::unique_ptr<QTranslator>>& installed() {
  static std::vector<std::unique_ptr<QTranslator>> translators;
  return translators;
}

// "de_DE" and "de-AT" give "de": the program's translations are per language.
QString languageOf(const QString& name) { return name.section('_', 0, 0).section('-', 0, 0); }

bool hasOwnTranslation(const QString& language) { return AvailableLanguages().contains(language); }

void load(const QString& file, const QString& folder) {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(file, folder)) return;
  QCoreApplication::installTranslator(translator.get());
  installed().push_back(std::move(translator));
}
}  // namespace

QStringList AvailableLanguages() {
  QStringList languages{"en"};
  const QStringList files = QDir(kOwnTranslations).entryList({"qlwizard_*.qm"}, QDir::Files);
  for (const QString& file : files) languages << file.mid(9, file.size() - 12);
  return languages;
}

QString ChooseLanguage(const QString& iniChoice, const QString& systemLocaleName) {
  const QString chosen = languageOf(iniChoice.trimmed());
  if (hasOwnTranslation(chosen)) return chosen;
  const QString system = languageOf(systemLocaleName);
  return hasOwnTranslation(system) ? system : QStringLiteral("en");
}

QString InstallTranslations(const QString& language) {
  RemoveTranslations();
  if (language == "en" || !hasOwnTranslation(language)) return QStringLiteral("en");
  // Qt's own dialogs (file, print, message-box buttons) from the system's Qt translations; a
  // system without them shows those in English.
  load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
  load("qlwizard_" + language, kOwnTranslations);
  return language;
}

void RemoveTranslations() {
  for (const auto& translator : installed()) QCoreApplication::removeTranslator(translator.get());
  installed().clear();
}

QString TranslatedMessage(const QString& english) {
  return QCoreApplication::translate("Messages", english.toUtf8().constData());
}
