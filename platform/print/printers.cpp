/*
 * Keeps the source of the default printer and the name chosen in the setup, and works out the
 * sheet to lay pages out on. Both values sit behind one mutex, and each setter raises the
 * generation counter after its change. Readers copy what they need under the lock and query Qt's
 * printer information after releasing it.
 */
#include "platform/print/printers.h"

#include <QLocale>
#include <QPrinterInfo>
#include <atomic>
#include <mutex>

namespace platform::print {

namespace {

struct State {
  std::mutex mutex;
  PrinterSource source = PrinterSource::System;
  QString chosen;  // by the printer setup; empty: none
};

State& state() {
  static State s;
  return s;
}

std::atomic<int> generation{0};

QPageSize standInPaper() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
             ? QPageSize(QPageSize::Letter)
             : QPageSize(QPageSize::A4);
}

}  // namespace

void setPrinterSource(PrinterSource source) {
  {
    std::lock_guard lock(state().mutex);
    state().source = source;
    // Returning to System later does not bring an earlier choice back.
    state().chosen.clear();
  }
  // Raised after the change, so whoever sees the new number also finds the new state.
  ++generation;
}

PrinterSource printerSource() {
  std::lock_guard lock(state().mutex);
  return state().source;
}

QString defaultPrinterName() {
  QString chosen;
  PrinterSource source;
  {
    std::lock_guard lock(state().mutex);
    source = state().source;
    chosen = state().chosen;
  }
  switch (source) {
    case PrinterSource::None:
      return QString();
    case PrinterSource::PdfStandIn:
      return QString::fromLatin1(kPdfPrinterName);
    case PrinterSource::System:
      break;
  }
  if (!chosen.isEmpty()) return chosen;
  const QString system = QPrinterInfo::defaultPrinterName();
  return system.isEmpty() ? QString::fromLatin1(kPdfPrinterName) : system;
}

bool isPdfPrinter(const QString& name) {
  return name == QLatin1String(kPdfPrinterName);
}

void setChosenPrinter(const QString& name) {
  {
    std::lock_guard lock(state().mutex);
    state().chosen = name;
  }
  ++generation;
}

int printerGeneration() {
  return generation.load();
}

QPageLayout pageLayout(const QString& printer, int paper_size, int orientation) {
  const QString name = printer.isEmpty() ? defaultPrinterName() : printer;
  // Code 9 gives A4; an unknown code gives Custom and falls through to the printer's own paper.
  QPageSize size = QPageSize(QPageSize::id(paper_size));
  if (paper_size == 0 || size.id() == QPageSize::Custom || !size.isValid()) {
    size = standInPaper();
    // printerSource takes the mutex, which is not recursive, so this must not run with it held. In
    // the other modes no real printer is queried.
    if (!isPdfPrinter(name) && printerSource() == PrinterSource::System) {
      const QPageSize own = QPrinterInfo::printerInfo(name).defaultPageSize();
      if (own.isValid()) size = own;
    }
  }
  return QPageLayout(size, orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0));
}

}  // namespace platform::print
