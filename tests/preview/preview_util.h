#pragma once
// Helpers of the print preview's tests: grids to preview (the items of the
// report tests, a cross-reference with its owner list), opening the preview
// and letting its posted events run, a requestor for the dialogs, and device
// contexts of any printer and screen.

#include <QObject>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/print/device_context.h"
#include "platform/print/printers.h"
#include "preview/w_printpreview.h"
#include "report/grid/datawindow.h"

namespace preview_test {

// A grid of "t_items" with `rows` rows named "row1" ... (size = row number).
std::unique_ptr<report::grid::DataWindow> itemsGrid(int rows);
// A grid of "dw_lib_xref_block" with `blocks` blocks owned in turn by the
// objects "w_main.srw", "d_list.srd", "m_frame.srm", its "objectid" column
// showing their names from its drop-down child.
std::unique_ptr<report::grid::DataWindow> xrefGrid(int blocks);

// Opens the preview with the parameter (owner: none) and runs its posted
// events; the frame, or null.
w_printpreview* openPreview(const QVariant& parameter);
w_printpreview* openPreviewOf(QObject* source);
// Runs what is posted, and what that posts, until nothing is left.
void settle();

// Every cell the report shows, row after row.
QStringList shownCells(const report::grid::DataWindow& dw);

// Records what the dialogs send to their requestor.
class Requestor : public QObject {
  Q_OBJECT
 public:
  Q_INVOKABLE void ue_dwn_zoom(int zoom) { zooms.push_back(zoom); }
  Q_INVOKABLE void ue_scroll_to_page(int page) { pages.push_back(page); }
  std::vector<int> zooms, pages;
};

// A printer and a screen of given metrics, installed while it lives.
class FakeContexts : public platform::print::DeviceContexts {
 public:
  FakeContexts();
  ~FakeContexts() override;
  int printer_dpi_x = 600, printer_dpi_y = 600;
  int sheet_width = 4960, sheet_height = 7016;
  int screen_dpi = 96;
  std::unique_ptr<platform::print::DeviceContext> printer(const QString& name) const override;
  std::unique_ptr<platform::print::DeviceContext> screen(const QWidget* window) const override;
};

// Puts the printer source back to the tests' stand-in when it goes.
struct PrinterSourceScope {
  explicit PrinterSourceScope(platform::print::PrinterSource source) {
    platform::print::setPrinterSource(source);
  }
  ~PrinterSourceScope() {
    platform::print::setPrinterSource(platform::print::PrinterSource::PdfStandIn);
  }
};

}  // namespace preview_test
