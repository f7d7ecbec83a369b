/*
 * Builds the grids, opens the preview and supplies the device metrics its tests run on. Both grid
 * builders register definitions, set the data object and then bind rows, in that order. Opening
 * ends in settle(), so a caller gets a frame whose posted steps have had their turn. Fake contexts
 * are installed globally for their lifetime and hand out small objects holding fixed numbers.
 */
#include "tests/preview/preview_util.h"

#include <QApplication>

#include "tests/support/report_items.h"
#include "views/grid_definitions.h"
#include "views/grid_rows.h"

using report::grid::DataWindow;

namespace preview_test {

std::unique_ptr<DataWindow> itemsGrid(int rows) {
  testing_support::registerItems();
  auto dw = std::make_unique<DataWindow>();
  dw->report().setDataObject(QStringLiteral("t_items"));
  std::vector<testing_support::Item> items;
  for (int i = 1; i <= rows; ++i)
    items.push_back({"row" + std::to_string(i), i, i % 2 ? "W" : "M", std::nullopt,
                     static_cast<uint32_t>(i) * 512});
  dw->report().SetRows(items, testing_support::itemBinder());
  return dw;
}

std::unique_ptr<DataWindow> xrefGrid(int blocks) {
  register_grid_definitions();
  auto dw = std::make_unique<DataWindow>();
  dw->report().setDataObject(QStringLiteral("dw_lib_xref_block"));
  std::vector<s_xref_block> rows;
  // Owners cycle through ids 5 to 7, the ones bound to the child below: block 1 gets 1 % 3 + 5 =
  // 6, block 2 gets 7, block 3 gets 5.
  for (int i = 1; i <= blocks; ++i)
    rows.push_back({i, 'D', static_cast<int16_t>(i), static_cast<int16_t>(i % 3 + 5), i + 1, 0});
  bind_rows(dw->report(), rows);
  report::Report objects;
  objects.setDataObject(QStringLiteral("dddw_lib_xref_objectid"));
  bind_rows(objects, std::vector<s_xref_libentry>{
                         {5, "w_main.srw", 4}, {6, "d_list.srd", 5}, {7, "m_frame.srm", 6}});
  report::DataWindowChild* child = nullptr;
  dw->report().GetChild(QStringLiteral("objectid"), child);
  // The child takes copied rows because objects is destroyed on return.
  child->takeRows(objects.store().copyRows(objects.store().shownRows()));
  return dw;
}

void settle() {
  for (int i = 0; i < 10; ++i) {
    QCoreApplication::processEvents();
    // processEvents() leaves deleteLater() deletions pending when no event loop is running, so
    // they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

w_printpreview* openPreview(const QVariant& parameter) {
  w_printpreview* frame = w_printpreview::uf_open(parameter, nullptr);
  settle();
  return frame;
}

w_printpreview* openPreviewOf(QObject* source) {
  s_w_printpreview parameter;
  parameter.apo_datasource = source;
  return openPreview(QVariant::fromValue(parameter));
}

QStringList shownCells(const DataWindow& dw) {
  QStringList out;
  // Rows count from 1 and columns from 0; with 4 columns, row 2, column 1 lands at index 5.
  for (long r = 1; r <= dw.report().RowCount(); ++r)
    for (size_t c = 0; c < dw.report().displayColumns().size(); ++c)
      out << dw.report().displayText(r, static_cast<int>(c));
  return out;
}

namespace {
class Caps : public platform::print::DeviceContext {
 public:
  Caps(int dpi_x, int dpi_y, int width, int height)
      : dpi_x_(dpi_x), dpi_y_(dpi_y), width_(width), height_(height) {}
  int getDeviceCaps(int index) const override {
    switch (index) {
      case platform::print::LOGPIXELSX:
        return dpi_x_;
      case platform::print::LOGPIXELSY:
        return dpi_y_;
      case platform::print::PHYSICALWIDTH:
        return width_;
      case platform::print::PHYSICALHEIGHT:
        return height_;
      default:
        return 0;
    }
  }

 private:
  int dpi_x_, dpi_y_, width_, height_;
};
}  // namespace

FakeContexts::FakeContexts() {
  platform::print::DeviceContexts::setCurrent(this);
}

FakeContexts::~FakeContexts() {
  // Clears the current contexts rather than restoring earlier ones, so instances must not be
  // nested.
  platform::print::DeviceContexts::setCurrent(nullptr);
}

std::unique_ptr<platform::print::DeviceContext> FakeContexts::printer(const QString&) const {
  // The values are copied now; changing a field affects only contexts requested later.
  return std::make_unique<Caps>(printer_dpi_x, printer_dpi_y, sheet_width, sheet_height);
}

std::unique_ptr<platform::print::DeviceContext> FakeContexts::screen(const QWidget*) const {
  return std::make_unique<Caps>(screen_dpi, screen_dpi, 0, 0);
}

}  // namespace preview_test
