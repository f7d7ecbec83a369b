/*
 * Sets up a library sheet whose grid keeps its sort order. The constructor makes the grid, hands
 * it to the base class, which loads and closes, and connects the header double-click.
 */
#include "views/w_s_library_dump.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "services/unv_dw_sort_srv.h"
#include "views/udw_pbl_dump.h"

w_s_library_dump::w_s_library_dump(QWidget* parent)
    : w_s_library_base(parent), dw_lib_blocks(new udw_pbl_dump(this)) {
  setObjectName(QStringLiteral("w_s_library_dump"));
  setWindowTitle(QStringLiteral("Untitled"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("x-office-spreadsheet"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView)));
  resize(1280, 720);
  wf_set_grid(dw_lib_blocks, grid_services::sort::kept);
  // A double-click on a column's header sorts by that column.
  connect(dw_lib_blocks, &udw_pbl_dump::dumpDoubleClicked, this, [this] {
    // Looked up at each double-click; without a sort service the click does nothing.
    if (dw_lib_blocks->inv_dw_sort_srv) dw_lib_blocks->inv_dw_sort_srv->of_clicked();
  });
}
