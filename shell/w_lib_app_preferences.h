#pragma once
// The preferences window "General Options": the two settings of section
// "DW_Carver" of the settings file, "Location" (the extraction tool's program
// file) and "TempDir" (the folder the tool and Export and Run write to),
// read and written through gnv_app. A window of its own (not a sheet, not
// modal) that belongs to the frame; Tools > Preferences opens it.
//
// Between its opening and OK the two fields are the only copy of the values.
// OK trims and stores both values, then tests them: a tool path under which
// no file exists, or a folder that does not exist, is warned about and keeps
// the window open, as does a value that could not be written. After storing
// it raises gnv_app's ue_ini_changed, so that the extraction tool's bridge
// takes the values at once. Cancel (or Esc, or closing the window) writes
// nothing. Neither Browse button writes.

#include <QDialog>
#include <QString>

#include "services/unv_dw_carver_ifc.h"

class QLabel;
class QLineEdit;
class QPushButton;

class w_lib_app_preferences : public QDialog {
  Q_OBJECT

 public:
  // The settings the extraction tool's bridge reads.
  static inline const QString& ics_dw_carver_section = unv_dw_carver_ifc::ics_dw_carver_section;
  static inline const QString& ics_dw_carver_location = unv_dw_carver_ifc::ics_dw_carver_location;
  static inline const QString& ics_dw_carver_tempdir = unv_dw_carver_ifc::ics_dw_carver_tempdir;

  // Builds the window and fills the fields from the settings file.
  explicit w_lib_app_preferences(QWidget* parent = nullptr);

  QLabel* st_1 = nullptr;
  QLineEdit* sle_dw_carver = nullptr;
  QPushButton* cb_1 = nullptr;
  QLabel* st_2 = nullptr;
  QLineEdit* sle_temp = nullptr;
  QPushButton* cb_4 = nullptr;
  QLabel* st_4 = nullptr;
  QLabel* st_3 = nullptr;
  QPushButton* cb_2 = nullptr;
  QPushButton* cb_3 = nullptr;

  // Browse for the tool: a folder that holds "dw_carver.exe" puts that
  // file's path into the tool's field.
  void cb_1_clicked();
  // Browse for the temporary folder: an existing folder goes into its field,
  // ending in '/'.
  void cb_4_clicked();
  // OK.
  void cb_2_clicked();
  // Cancel: closes the window.
  void cb_3_clicked();

  // Esc closes the window as Cancel does.
  void reject() override;

 protected:
  // Closing the window is Cancel: nothing is written.
  void closeEvent(QCloseEvent* event) override;
};
