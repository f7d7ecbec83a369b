#pragma once
// Printing as the frame needs it: one current printer for the whole program,
// its setup dialog, and a print job that draws a window as it is shown on
// screen.

class QPrinter;
class QWidget;

namespace platform {

// The program's current printer (created on first use, kept until the end).
// Every call finds it idle: after a job that failed, a new printer with the
// same settings takes its place (so a reference is good until the next call).
QPrinter& currentPrinter();

// Shows the printer setup dialog for the current printer (through
// platform::Ui, so that tests answer it). 1 when confirmed, 0 cancelled. The
// printer confirmed becomes the default printer (printers.h).
int printSetup();

// Opens a print job on the current printer, draws `window` as shown on
// screen at (x, y) in thousandths of an inch from the top-left corner of the
// printable area (shrunk to fit the page when it is larger), and closes the
// job. 1 printed, -1 when there is no window, no job could be opened or the
// job failed. A printer that prints into a file writes it as every save does
// (platform::os): never a library, by its name or behind a link (-1).
int printWindow(QWidget* window, int x, int y);

}  // namespace platform
