// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Announcer.h"
#include "widgets/AccessibleFactory.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

// Lets a screen reader speak the last news through an invisible widget: the constructor installs
// the accessible interface, whose name is read from news() whenever it is asked for. announce()
// must therefore store the new text before it reports the changed name and shows the widget again.
class AnnouncerAccessible : public QAccessibleWidget {
public:
  explicit AnnouncerAccessible(Announcer* announcer)
      : QAccessibleWidget(announcer, QAccessible::Notification) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      return static_cast<Announcer*>(widget())->news();
    }
    return QAccessibleWidget::text(t);
  }
};

QAccessibleInterface* MakeAccessible(Announcer* announcer) {
  return new AnnouncerAccessible(announcer);
}

} // namespace

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
  InstallAccessibleFactory<Announcer, MakeAccessible>();

  setObjectName(QStringLiteral("Announcer"));
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // No size, focus or mouse input, so the later show() changes nothing the user sees or clicks.
  setFixedSize(0, 0);
  hide();
}

void Announcer::announce(const QString& news) {
  // Hidden and shown again, so that even the same news twice is spoken twice.
  m_news = news;
  hide();
  if (QAccessible::isActive()) {
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
  }
  show();
}
