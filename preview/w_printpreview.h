#pragma once
// The print preview: a frame window of its own (not a sheet of the main
// frame) that shows a report as it will print, page by page, in its report
// control dw_report, with its menu and toolbar (m_printpreview), a status
// window laid over its microhelp bar (w_printpreview_status), the zoom and
// go-to dialogs, the print options and report files. Opened with an
// s_w_printpreview (uf_open); without a default printer it closes at once.
// A command beginning with "invisible" opens it hidden: only the progress
// popup shows its status texts.
//
// The frame is a window of its owner (the main frame), so it goes with it.
// It deletes itself when closed. Its status window, dialogs and popup are
// its own windows and go with it. Sizes and positions are layout units.

#include <QMainWindow>
#include <QPointer>
#include <QVariant>
#include <cstdint>

#include "preview/s_w_printpreview.h"

class m_printpreview;
class udw_report;
class w_printpreview_status;
class w_printpreview_zoom;
class w_printpreview_goto;
class w_print_status_popup;

class w_printpreview : public QMainWindow {
  Q_OBJECT

 public:
  // Makes the frame, a window of `owner`, and runs its open with `parameter`
  // (an s_w_printpreview; anything else is ignored). The frame, or null when
  // it closed in its open (no default printer).
  static w_printpreview* uf_open(const QVariant& parameter, QWidget* owner);

  explicit w_printpreview(QWidget* owner);
  ~w_printpreview() override;

  // The frame's open event (see uf_open).
  void open(const QVariant& parameter);

  m_printpreview* menu() const { return menu_; }
  QWidget* mdi_1 = nullptr;
  udw_report* dw_report = nullptr;
  QPointer<w_printpreview_status> iw_status;
  QPointer<w_printpreview_zoom> iw_zoom;
  QPointer<w_printpreview_goto> iw_goto;
  QPointer<w_print_status_popup> iw_status_popup;
  bool ib_open_gui = true;

  // Events, called by name.
  Q_INVOKABLE void ue_dwn_scrolled();
  Q_INVOKABLE void ue_show();
  Q_INVOKABLE void ue_move(int xpos, int ypos);
  Q_INVOKABLE void ue_set_ruler(bool ab_switch);
  Q_INVOKABLE void ue_exit();
  Q_INVOKABLE void ue_file_close();
  Q_INVOKABLE void ue_file_open();
  Q_INVOKABLE void ue_dwn_zoomchanged();
  Q_INVOKABLE void ue_dlg_zoom();
  Q_INVOKABLE void ue_dlg_goto_page();
  Q_INVOKABLE void ue_dwn_ruler();
  Q_INVOKABLE void ue_dwn_loaded();
  Q_INVOKABLE void ue_file_saveas();
  Q_INVOKABLE int16_t ue_dwn_zoom_full(const QString& as_modus);
  Q_INVOKABLE void ue_dlg_printoptions();
  Q_INVOKABLE void ue_print();
  Q_INVOKABLE void ue_scroll_to_page(int ai_page);
  // The layout of the report control and the status window (posted after
  // the toolbar moved; run on every size change). Its arguments are not used.
  using QMainWindow::resize;
  Q_INVOKABLE void resize(unsigned sizetype = 0, int newwidth = 0, int newheight = 0);
  Q_INVOKABLE void toolbarmoved();

  // Loads a report file after reading and checking it; a file that is not a
  // report file of this program is refused with a message and the report
  // stays as it was. 1, or -1.
  int16_t wf_report_load(const QString& as_filename);
  // The default printer's page in layout units at 100 %: 1, or -1 with both
  // unchanged.
  int16_t wf_get_printer_pagesize(long& al_width, long& al_height);
  // Empties the report control: 1, or -1.
  int16_t wf_report_close();
  // The current page and the page count: 1, or -1 with both unchanged.
  int16_t wf_get_page_cnt(long& al_page, long& al_page_cnt);
  // Shows a status text in the status window (after a blank) or the popup:
  // 1, or -1 when neither is open.
  Q_INVOKABLE int16_t setmicrohelp(const QString& as_text);

  // The frame's work space: its client area below the menu and the toolbar,
  // the microhelp bar included, in the frame's coordinates (pixels).
  QRect workSpace() const;

  // No context menu over the menu bar and the toolbar: the toolbar holds the
  // only way to Print, Full Height and Full Width, so it is never hidden.
  QMenu* createPopupMenu() override { return nullptr; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  // The definition and rows the parameter names (open, steps 2 to 6).
  void loadFrom(const s_w_printpreview& parameter);
  void openStatusWindow();

  m_printpreview* menu_ = nullptr;
  bool closed_in_open_ = false;
};
