// SPDX-License-Identifier: GPL-3.0-or-later
#include "modules/printing/PrintPreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QToolButton>

#include <algorithm>

namespace {

void FitPageWidth(QPrintPreviewDialog& preview) {
  // A whole page in the window shrinks the plots' labels below reading size;
  // the page's width fills it instead, in a window about as wide as the
  // page on paper where the screen has room, through the dialog's own button
  // so that its tool bar shows the zoom in use. The button's text is Qt's, in
  // whatever language Qt's translation gives it.
  if (const QScreen* screen = preview.screen()) {
    const QRect room = screen->availableGeometry();
    preview.resize(std::min(900, room.width() * 9 / 10), room.height() * 9 / 10);
  }
  // Qt's own text, looked up in Qt's own translation; named apart so that
  // lupdate does not take it for one of ours.
  static constexpr char Context[] = "QPrintPreviewDialog";
  static constexpr char FitWidthText[] = "Fit width";
  const QString fitWidth = QCoreApplication::translate(Context, FitWidthText);
  for (QAction* action : preview.findChildren<QAction*>()) {
    if (action->text() == fitWidth) {
      action->trigger();
      return;
    }
  }
  if (auto* pages = preview.findChild<QPrintPreviewWidget*>()) {
    pages->fitToWidth();
  }
}

void ReachToolsByTab(QPrintPreviewDialog& preview) {
  // Qt's tool bar keeps its buttons out of the Tab chain, the Print button
  // among them, and a keyboard could never print.
  for (QToolButton* button : preview.findChildren<QToolButton*>()) {
    button->setFocusPolicy(Qt::TabFocus);
  }
}

} // namespace

void PrintPreview::preview(QWidget& window, const QString& title, const QString& jobName,
                           const PageLayout& layout, const Painter& paint) {
  QPrinter printer(QPrinter::HighResolution);
  // The queue's job name, and the file name a printer to files takes from it.
  printer.setDocName(jobName);
  // Laid out as the saved PDF, on the printer's own paper where it names one.
  const QPageSize paper = QPrinterInfo(printer).defaultPageSize();
  printer.setPageLayout(layout(paper.isValid() ? paper : QPageSize(QPageSize::A4)));
  QPrintPreviewDialog preview(&printer, &window);
  preview.setObjectName(QStringLiteral("ProtocolPreview"));
  preview.setWindowTitle(title);
  // Qt's print dialog hands back the chosen queue's printable margins in
  // place of ours; the paper it chose stays, the margins are laid again.
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                   [&layout, &paint](QPrinter* target) {
                     target->setPageLayout(layout(target->pageLayout().pageSize()));
                     paint(*target);
                   });
  FitPageWidth(preview);
  ReachToolsByTab(preview);
  preview.exec();
}
