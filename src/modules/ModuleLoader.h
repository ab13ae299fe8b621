// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QPluginLoader;

// Loads the program's optional parts, each a shared module in one private
// folder, the first time one is asked for, so that what a student may never
// use costs the start-up nothing. A module stays loaded until the loader goes.
class ModuleLoader {
public:
  explicit ModuleLoader(QString folder);
  ~ModuleLoader();
  ModuleLoader(const ModuleLoader&) = delete;
  ModuleLoader& operator=(const ModuleLoader&) = delete;

  // The module's object as `Interface`, or nullptr when the module is
  // missing, unloadable or of another interface.
  template <class Interface> Interface* load(const QString& name) {
    return qobject_cast<Interface*>(object(name));
  }

  // The folder the installed program keeps its modules in, beside its own.
  static QString programFolder();
  // For tests inside their own process only: programFolder() answers
  // `folder` instead (an empty one puts the program's own back).
  static void useProgramFolder(const QString& folder);

private:
  QObject* object(const QString& name);

  QString m_folder;
  std::vector<std::unique_ptr<QPluginLoader>> m_loaded;
};
