// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

namespace {

// Finds modules by name in one folder and keeps those that loaded for later requests. The override
// held here is shared by the whole process, but a loader copies its folder when built, so a later
// change does not move it.
QString& ChosenFolder() {
  static QString folder;
  return folder;
}

} // namespace

ModuleLoader::ModuleLoader(QString folder) : m_folder(std::move(folder)) {}

ModuleLoader::~ModuleLoader() = default;

void ModuleLoader::useProgramFolder(const QString& folder) { ChosenFolder() = folder; }

QString ModuleLoader::programFolder() {
  if (!ChosenFolder().isEmpty()) {
    return ChosenFolder();
  }
  return QDir(QCoreApplication::applicationDirPath())
      .filePath(QStringLiteral(KINETICS_MODULE_FOLDER));
}

QObject* ModuleLoader::object(const QString& name) {
  const QString file = QDir(m_folder).filePath(name + QStringLiteral(".so"));
  for (const std::unique_ptr<QPluginLoader>& loaded : m_loaded) {
    if (loaded->fileName() == file) {
      return loaded->instance();
    }
  }
  auto loader = std::make_unique<QPluginLoader>(file);
  QObject* instance = loader->instance();
  // A loader that failed is dropped, so the next request for that module tries the file again.
  if (instance) {
    m_loaded.push_back(std::move(loader));
  }
  return instance;
}
