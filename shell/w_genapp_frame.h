#pragma once
// The program's MDI frame: the sheets live in QMdiSubWindows of its client
// area mdi_1; it carries the main menu m_frame with its toolbar and a status
// line for the menu help texts, serves the hand-over of further program
// starts, takes files dropped on it, and owns the one open-file entry point
// wf_open_file. It is the frame side of the sheet contract
// (platform/mdi/mdi.h): sheets post ue_sheet_opened and ue_sheet_closed to
// it, and it switches the sheet-dependent menu items. From its open to its
// close it is the registered frame: the one that gw_frame(), the sheets and
// window placement reach.

#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>

#include "platform/instance/handover_channel.h"
#include "platform/mdi/mdi.h"
#include "shell/nca_dragdrop.h"

class QMdiArea;
class QMdiSubWindow;
class m_frame;
class nvo_dde_conversion;
class w_lib_app_preferences;

class w_genapp_frame : public QMainWindow, public platform::mdi::Frame {
  Q_OBJECT

 public:
  // The sheet a file name selects by its last four characters.
  enum class sheet_kind { library_dump, filemon, notepad };

  explicit w_genapp_frame(QWidget* parent = nullptr);
  ~w_genapp_frame() override;

  // Starts the hand-over server under `as_ddeappname` (topic "System", item
  // "FileOpen"; on failure "StartServer DDE Failed" and the frame closes),
  // takes dropped files, registers the frame and hands it to the
  // menu-command service, and opens `as_filename` when it is not empty.
  // False when the frame closed.
  bool open(const QString& as_ddeappname, const QString& as_filename);

  // Opens the file in a new sheet of its kind: a name that begins with a
  // quote loses its first and last character; ".pbl", ".pbd", ".dll",
  // ".exe" open the entry dump, ".fil", ".log" the file-monitor sheet, every
  // other name the text editor.
  void wf_open_file(QString as_filename);
  // The sheet for `as_filename` after the quote rule.
  static sheet_kind wf_sheet_kind(const QString& as_filename);

  // Sheet reports (posted by the sheets; File > Close triggers the second).
  Q_INVOKABLE void ue_sheet_opened();
  Q_INVOKABLE void ue_sheet_closed();

  // A hand-over arrived: parses the execute text and opens its file.
  void remoteexec(const QString& command);
  // Files were dropped on the frame: opens each, first to last.
  Q_INVOKABLE void dropfiles(quint32 aul_hdrop);

  // Commands of the menu.
  void wf_print_active_sheet();
  void wf_tile_vertical();
  void wf_tile_horizontal();
  void wf_layer();
  void wf_cascade();
  // The sheets wf_open_file opens for other files: the text editor on
  // `as_filename` (w_lib_notepad, then wf_load) and the file-monitor sheet
  // (w_s_filemon, then wf_load_file). Virtual so that a test's frame can
  // open sheets of its own.
  Q_INVOKABLE virtual void wf_open_notepad(const QString& as_filename);
  Q_INVOKABLE virtual void wf_open_filemon(const QString& as_filename);
  // File > New: a new empty text document (the text editor sheet).
  Q_INVOKABLE void wf_open_new_text();
  // Tools > Preferences: the preferences window, a window of the frame;
  // while it is open, it is brought forward.
  Q_INVOKABLE void wf_open_preferences();
  // Help > About: the about window, modal; returns when it has closed.
  Q_INVOKABLE void wf_open_about();

  m_frame* menu() const { return menu_; }
  platform::HandOverServer& dde_server() { return dde_server_; }

  // platform::mdi::Frame
  QWidget* frameWindow() override { return this; }
  QWidget* activeSheet() const override;
  bool openSheet(QWidget* sheet) override;
  QRect mdiClientGeometry() const override;
  void setMicrohelp(const QString& text) override;

  // No context menu over the menu bar and the toolbar: the toolbar is shown
  // and hidden by Window > Show Toolbar alone, in step with its check mark.
  QMenu* createPopupMenu() override { return nullptr; }

  QMdiArea* mdi_1 = nullptr;
  std::unique_ptr<nvo_dde_conversion> invo_dde_conversion;
  // Ends the frame's taking dropped files when the frame goes.
  nca_dragdrop inca_dragdrop;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void sheet_activated(QMdiSubWindow* window);
  // The n-th place (from 0) of a cascade of windows of `size` in `area`.
  static QPoint cascade_position(int index, QSize size, QSize area, int step);
  static int cascade_step(const QWidget* window);
  void yield_menu_keys(QMdiSubWindow* window);
  void wf_open_library_dump(const QString& as_filename);

  m_frame* menu_ = nullptr;
  QPointer<w_lib_app_preferences> iw_preferences;
  platform::HandOverServer dde_server_;
  QString is_ddeappname_;
  // Held from the open to the close (and at most until destruction).
  std::optional<platform::mdi::FrameRegistration> registration_;
};
