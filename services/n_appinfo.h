#pragma once
// Tells the application manager where the running program lives.

#include <QString>
#include <cstdint>

class n_appinfo {
 public:
  // Fills the program's handle (its process id here), its folder (without a
  // trailing '/') and its file name. Always 1; when the running program
  // cannot be determined the three arguments are left as they were.
  int uf_get_info(uint32_t& aul_apphandle, QString& as_path, QString& as_filename) const;

  // Splits a program file path at its last '/' into folder and file name;
  // false (nothing changed) for an empty path.
  static bool uf_split_program_path(const QString& program_file, QString& as_path,
                                    QString& as_filename);
};
