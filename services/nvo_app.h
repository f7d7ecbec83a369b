#pragma once
// The application manager: where the program lives, its settings file
// "vendrak.ini" beside it, the temporary folder, and the extraction tool's
// bridge. One instance lives in gnv_app while the program runs.

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>

#include "services/unv_dw_carver_ifc.h"

class nvo_app : public QObject {
  Q_OBJECT

 public:
  // The running program's folder (QCoreApplication::applicationDirPath());
  // the current folder when the program cannot be determined.
  explicit nvo_app(QObject* parent = nullptr);
  // A manager whose program folder is `program_folder` (for tests and tools).
  explicit nvo_app(const QString& program_folder, QObject* parent = nullptr);
  ~nvo_app() override;

  // The extraction tool's bridge, owned.
  std::unique_ptr<unv_dw_carver_ifc> inv_dw_carver_ifc;
  // The program's handle; nothing reads it.
  uint32_t iul_handle = 0;
  // The program's folder, without a trailing '/' ("" for the root folder).
  QString is_path;
  // The program's file name; nothing reads it.
  QString is_filename;
  // The settings file: is_path + "/vendrak.ini".
  QString is_inifile = QStringLiteral("vendrak.ini");
  // The cached temporary folder; only uf_get_vendrak_tempdir writes it.
  QString is_tempdir;

  // Makes the bridge read its two settings again (after the preferences
  // window has written them).
  Q_INVOKABLE void ue_ini_changed();

  // Sets is_path (and iul_handle, is_filename) from the running program and
  // makes is_inifile the full path. Called once, by construction.
  void uf_load_app_path();

  // The value under `as_key` in `as_section` of the settings file, or
  // `as_default` when the file, the section or the key is missing. Read
  // afresh at each call.
  QString uf_profilestring(const QString& as_section, const QString& as_key,
                           const QString& as_default) const;

  // Writes `as_value` under the key (the settings file is created when
  // missing); 1 when written, -1 when not.
  int uf_setprofilestring(const QString& as_section, const QString& as_key,
                          const QString& as_value);

  // The temporary folder, ending in '/', as the platform gives it and cached;
  // asked again while the cache is empty or names no folder any more. Empty
  // when the platform gives none.
  QString uf_get_vendrak_tempdir();

 private:
  void uf_finish_construction();
};
