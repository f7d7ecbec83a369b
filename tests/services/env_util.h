#pragma once
// Helpers shared by the services tests.

#include <QByteArray>
#include <QString>

namespace services_test {

// Points TMPDIR (the platform's temporary folder) at `dir` for the scope.
class TmpDirEnv {
 public:
  explicit TmpDirEnv(const QString& dir);
  ~TmpDirEnv();
  void set(const QString& dir);
  TmpDirEnv(const TmpDirEnv&) = delete;
  TmpDirEnv& operator=(const TmpDirEnv&) = delete;

 private:
  QByteArray old_;
  bool had_;
};

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& data);

}  // namespace services_test
