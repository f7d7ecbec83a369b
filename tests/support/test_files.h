#pragma once
// Whole files in and out, for tests that check what a command wrote.

#include <QByteArray>
#include <QString>

namespace testing_support {

// The file's bytes, or "<unreadable>".
QByteArray readFile(const QString& path);
// Writes `bytes` as the whole file; true when written.
bool writeFile(const QString& path, const QByteArray& bytes);

}  // namespace testing_support
