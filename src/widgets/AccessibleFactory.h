// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QLatin1String>
#include <QObject>
#include <QString>

namespace accessible_factory {

// Qt asks a factory for each class up an object's hierarchy: this one answers
// only for Widget itself, and only what `make` does not decline (nullptr).
template <class Widget, QAccessibleInterface* (*make)(Widget*)>
QAccessibleInterface* Answer(const QString& className, QObject* object) {
  auto* widget = qobject_cast<Widget*>(object);
  if (widget == nullptr || className != QLatin1String(Widget::staticMetaObject.className())) {
    return nullptr;
  }
  return make(widget);
}

} // namespace accessible_factory

// Installs the accessible interface that `make` builds for a Widget, once
// however many widgets call it: the first widget made installs it, so that
// no window has to remember it.
template <class Widget, QAccessibleInterface* (*make)(Widget*)> void InstallAccessibleFactory() {
  [[maybe_unused]] static const bool installed = [] {
    QAccessible::installFactory(&accessible_factory::Answer<Widget, make>);
    return true;
  }();
}
