#pragma once
// The entry-dump grid (control dw_lib_blocks of w_s_library_dump): one row
// per directory entry of the sheet's library, from the definition
// "dw_lib_dump_objects". It answers the tag event ue_reload and carries the
// row commands of the pop-up menu; the pop-up itself and the block dump
// window are those of every library grid (udw_pbl_base), the focus reports
// those of every grid of the views (udw_base). What the commands on an
// entry's data make of it (the export file, Export and Run's folder and
// hand-over, View Source's text) is views::entry_export's; the grid brings
// the current row, the busy dialog, the save dialog, the status line, the
// messages and the editor sheet.

#include <optional>

#include "engine/unv_pbtypes.h"
#include "services/class_shared.h"
#include "views/m_popup.h"
#include "views/udw_pbl_base.h"

class udw_pbl_dump : public udw_pbl_base {
  Q_OBJECT

 public:
  explicit udw_pbl_dump(QWidget* parent = nullptr);

  // Loads the entry list from the library and applies the sort expression
  // (the saved one, or the one last chosen). A file that cannot be opened is
  // reported (views/library_load.h); the rows on show stay. While another
  // load runs, the reload waits until it has ended.
  Q_INVOKABLE void ue_reload() override;
  // Row commands.
  // The block dump window at the current row's first data block.
  Q_INVOKABLE void ue_dumpblock();
  // The cross-reference sheet of this library.
  Q_INVOKABLE void ue_show_xref();
  // Export Object: the current entry to a file the user chooses (proposed:
  // the last part of the entry's name). A source entry (its name ending in
  // one of the ten source extensions, in any case) gets the export header,
  // "$PBExportHeader$" + name + CR LF, and, when it has a comment, the line
  // "$PBExportComments$" + comment + CR LF before the rest of its data; any
  // other entry is written as its data.
  Q_INVOKABLE void ue_export();
  // Export and Run: the entry's data, as it is, into the folder "TempDir"
  // of section "DW_Carver" (else a private folder of this run in the
  // temporary folder) under the last part of its name, then opened with the
  // desktop's handler for its type when it is a document to look at
  // (platform::isDocumentFile). The status line tells where it was written
  // and whether the desktop opened it. The file is never started as a
  // program and never deleted.
  Q_INVOKABLE void ue_export_and_run();
  // View Source: a new text editor sheet with the entry's source under its
  // name: a source entry's header and the library export of its source, a
  // DataWindow's (".dwo") source from the extraction tool, which runs behind
  // the busy dialog and is ended (and that reported, with no sheet opened)
  // when it takes too long (unv_dw_carver_ifc::il_run_limit_ms).
  Q_INVOKABLE void ue_viewsource();

  // Shared by all entry-dump grids while one lives: the object kinds and the
  // row pop-up menu; and the number of grids alive.
  static unv_pbtypes* inv_pbtypes();
  static m_popup* im_popup();
  static int si_instance_cnt();

 signals:
  // A double-click on the grid, after the grid's own handling.
  void dumpDoubleClicked();

 protected:
  m_popup* uf_popup_menu() const override { return im_popup(); }
  void doubleclicked(int xpos, int ypos, long row, const QString& dwo) override;

 private:
  // The entry in row `al_row`: its name, first data block and comment
  // length; none when the row names no entry.
  struct row_entry {
    QString name;
    int32_t offset = 0;
    int16_t comment_len = 0;
  };
  std::optional<row_entry> uf_row_entry(long al_row) const;
  // Reads the entry's data chain; when it cannot be read, says so and
  // answers false.
  bool uf_read_entry_data(const row_entry& entry, QByteArray& data);

  struct shared_objects {
    unv_pbtypes inv_pbtypes;
    m_popup im_popup;
  };
  using shared = class_shared<udw_pbl_dump, shared_objects>;
  shared inv_shared;
};
