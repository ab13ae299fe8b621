// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtPlugin>

#include <functional>

class QPageLayout;
class QPageSize;
class QPagedPaintDevice;
class QWidget;

// The protocol's print preview as the windows see it, so that the program
// links no printing library: the module `kinetics-printing` implements it.
// What is printed and on which page stays the program's.
class ProtocolPrinter {
public:
  using PageLayout = std::function<QPageLayout(const QPageSize& paper)>;
  using Painter = std::function<void(QPagedPaintDevice& device)>;

  virtual ~ProtocolPrinter() = default;

  // A modal preview over `window`, titled `title`, that prints as the job
  // `jobName` on the default printer's paper laid out by `layout`, painted by
  // `paint` each time the preview or the printer asks.
  virtual void preview(QWidget& window, const QString& title, const QString& jobName,
                       const PageLayout& layout, const Painter& paint) = 0;
};

#define KINETICS_PROTOCOL_PRINTER_IID "org.kinetics.ProtocolPrinter/1"
Q_DECLARE_INTERFACE(ProtocolPrinter, KINETICS_PROTOCOL_PRINTER_IID)
