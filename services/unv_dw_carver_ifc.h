#pragma once
// The bridge to the extraction tool that writes a DataWindow's source: reads
// the tool's settings through the application manager, runs the tool hidden,
// waits for it and reads its result file back as text.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "services/n_runandwait.h"

class nvo_app;

class unv_dw_carver_ifc : public QObject {
  Q_OBJECT

 public:
  static inline const QString ics_dw_carver_section = QStringLiteral("DW_Carver");
  static inline const QString ics_dw_carver_location = QStringLiteral("Location");
  static inline const QString ics_dw_carver_tempdir = QStringLiteral("TempDir");

  explicit unv_dw_carver_ifc(QObject* parent = nullptr);
  ~unv_dw_carver_ifc() override;

  // The process runner, owned.
  std::unique_ptr<n_runandwait> inv_runandwait;
  // The tool's program file (setting "Location").
  QString is_filename;
  // The output folder (setting "TempDir", else the manager's temporary folder).
  QString is_temp;
  // The application manager, not owned.
  nvo_app* inv_app = nullptr;
  // How long a run of the tool may take before it is ended, in milliseconds.
  int il_run_limit_ms = 60000;

  // How the caller waits while the tool runs: it calls `run` (on a thread of
  // its own, behind a busy dialog, say) and returns once `run` has returned.
  // `run` touches no widgets. Without one the tool is waited for right here.
  using busy_wait = std::function<void(const std::function<void()>& run)>;

  // (Re)reads "Location" and "TempDir" of section "DW_Carver".
  Q_INVOKABLE void ue_load_cfg();

  // Runs the tool for DataWindow `as_datawindow` of library `as_library` and
  // puts its result text into `as_dwsyntax` (empty when there is none). The
  // tool writes into a fresh private folder of this run inside the output
  // folder, which is removed afterwards. A missing output folder or tool is
  // reported in a message box titled "DW Carver Config" (the run goes on).
  // The run is waited for through `wait` when one is given. A DataWindow name
  // with '/', '\', ':' or ".." runs nothing. Returns 1, or -1 when the tool
  // had not ended after il_run_limit_ms: it is then killed, with whatever it
  // started, and that is reported under the same title.
  int of_get_dw_source(const QString& as_library, const QString& as_datawindow,
                       QString& as_dwsyntax, const busy_wait& wait = {});

  void of_set_app_mgr(nvo_app* anv_app);

  // The output folder as the tool is told it: is_temp ending in '/'.
  QString of_output_folder() const;
};
