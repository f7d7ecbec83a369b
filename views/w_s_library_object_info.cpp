/*
 * Shows the version-control records of one library in a grid that fills its sheet. Opening a sheet
 * passes the path to wf_set_filename, which loads the raw records into a string behind the busy
 * dialog, parses them into rows and binds those to the grid. The reader is a member the load uses,
 * so closing is refused meanwhile.
 */
#include "views/w_s_library_object_info.h"

#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "engine/s_object_info.h"
#include "engine/unv_library_info.h"
#include "views/busy_load.h"
#include "views/grid_rows.h"
#include "views/open_sheet.h"
#include "views/udw_base.h"

w_s_library_object_info::w_s_library_object_info(QWidget* parent)
    : w_sheet({QString(QLatin1String(""))}, parent), dw_1(new udw_base(this)) {
  setObjectName(QStringLiteral("w_s_library_object_info"));
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("dialog-information"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
  resize(660, 360);
  dw_1->setObjectName(QStringLiteral("dw_1"));
  dw_1->report().setDataObject(QStringLiteral("dw_lib_object_info"));
  // The grid fills the sheet from its top left corner.
  auto* layout = new QVBoxLayout(this);
  // Without this the layout would keep the style's default margins around the grid.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(dw_1);
}

w_s_library_object_info* w_s_library_object_info::uf_open(const QString& as_filename,
                                                          platform::mdi::Frame* frame) {
  return views::open_sheet<w_s_library_object_info>(
      frame, [&](w_s_library_object_info& sheet) { sheet.wf_set_filename(as_filename); });
}

void w_s_library_object_info::wf_set_filename(const QString& as_filename) {
  setWindowTitle(as_filename);
  inv_library.uf_set_filename(as_filename.toStdString());
  std::string data;
  // Stays -1 if the task ends without assigning it, so the test for 1 below also covers that case.
  int16_t result = -1;
  // The task writes to locals captured by reference, so it must have ended before result and data
  // are read below.
  views::run_busy(
      this,
      QStringLiteral("Reading the version-control records of %1 ...")
          .arg(QFileInfo(as_filename).fileName()),
      [this, &data, &result] { result = inv_library.uf_load_blocks_of_object_info(data); });
  if (result != 1) return;
  std::vector<s_object_info> records;
  unv_library_info().uf_parse(data, records);
  if (records.empty()) return;
  dw_1->report().Reset();
  bind_rows(dw_1->report(), records);
}

int w_s_library_object_info::closequery() {
  // 1 keeps the sheet open, 0 lets it close.
  return views::busy_running() ? 1 : 0;
}
