#pragma once
// Whole files in and out, for tests that check what a command wrote; and
// whether a process a command started is gone.

#include <QByteArray>
#include <QString>

namespace testing_support {

// The file's bytes, or "<unreadable>".
QByteArray readFile(const QString& path);
// Writes `bytes` as the whole file; true when written.
bool writeFile(const QString& path, const QByteArray& bytes);
// Whether process `pid` has ended within `wait_ms`: it is gone, or a zombie
// nobody has reaped yet (a process whose parent died is reaped by the
// system's first process, which in a container may never do it). A killed
// process ends once the system has scheduled it, not at the kill.
bool processEnded(qint64 pid, int wait_ms = 5000);

}  // namespace testing_support
