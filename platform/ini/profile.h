#pragma once
// Profile (ini) files read and written the classic way: "[section]" headers
// and "key=value" lines; sections and keys are matched without regard to
// case, blanks around keys and values are trimmed. A write replaces an
// existing value in its line, appends a new key to its section and a new
// section to the end of the file, and keeps every other line byte for byte
// (comments, spacing, line endings, duplicate keys). Of duplicate sections or
// keys the first one is read and the first one is replaced. The file is
// replaced atomically, so a failed write leaves the old file as it was.
//
// Texts are UTF-8 in the file. A line whose first non-blank character is ';'
// is a comment. A value written between a matching pair of double or single
// quotes is read without them.

#include <QByteArray>
#include <QString>

namespace platform::ini {

// The value of `key` in `section` of `file`, or `default_value` when the file,
// the section or the key is missing, or the file is no regular file.
QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& default_value);

// Writes `value` under `key` in `section` of `file` (created when missing).
// False when the file cannot be read or written (or is there but is no
// regular file: a folder, a FIFO, a device), or when the section, key or
// value could not be stored as one line (line breaks, a key with '=' or
// starting with ';' or '[', a section with ']', an empty section or key).
bool setProfileString(const QString& file, const QString& section, const QString& key,
                      const QString& value);

// The same on the file's content in memory (what the two above use).
QString readProfileString(const QByteArray& content, const QString& section, const QString& key,
                          const QString& default_value);
// Returns false (and leaves `content` alone) for what cannot be stored.
bool writeProfileString(QByteArray& content, const QString& section, const QString& key,
                        const QString& value);

}  // namespace platform::ini
