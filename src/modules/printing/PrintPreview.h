// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "modules/ProtocolPrinter.h"

// The protocol's preview on Qt's print support, at the page's width and with
// its tool bar reachable by Tab.
class PrintPreview : public QObject, public ProtocolPrinter {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID KINETICS_PROTOCOL_PRINTER_IID)
  Q_INTERFACES(ProtocolPrinter)

public:
  void preview(QWidget& window, const QString& title, const QString& jobName,
               const PageLayout& layout, const Painter& paint) override;
};
