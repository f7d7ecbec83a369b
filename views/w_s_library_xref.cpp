/*
 * Sets up a library sheet around the block grid and leaves loading, saving and closing to the base
 * class. The grid is made in the initialiser list, so it exists when wf_set_grid puts it into the
 * layout.
 */
#include "views/w_s_library_xref.h"

#include <QApplication>
#include <QIcon>
#include <QStyle>

#include "controls/layout_units.h"
#include "views/udw_pbl_xref.h"

w_s_library_xref::w_s_library_xref(QWidget* parent)
    : w_s_library_base(parent), dw_lib(new udw_pbl_xref(this)) {
  setObjectName(QStringLiteral("w_s_library_xref"));
  setWindowTitle(QStringLiteral("Library XRef"));
  setWindowIcon(
      QIcon::fromTheme(QStringLiteral("view-list-details"),
                       QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView)));
  resize(layout_units::x(1870), layout_units::y(1568));
  wf_set_grid(dw_lib, grid_services::sort::none);
}
