#include "platform/ini/profile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <vector>

namespace platform::ini {

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// One line of the file: [begin, end) is its text, [end, next) its line break.
struct Line {
  qsizetype begin = 0;
  qsizetype end = 0;
  qsizetype next = 0;
};

enum class Kind { Other, Section, Key };

struct Parsed {
  Kind kind = Kind::Other;
  QString name;            // section name or key, trimmed
  QString value;           // value, trimmed (keys only)
  qsizetype value_at = 0;  // offset in the file where the value starts (keys only)
};

std::vector<Line> splitLines(const QByteArray& content) {
  std::vector<Line> lines;
  // A UTF-8 byte-order mark belongs to no line (it stays in the file).
  qsizetype pos = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const qsizetype size = content.size();
  while (pos < size) {
    Line line;
    line.begin = pos;
    qsizetype nl = content.indexOf('\n', pos);
    if (nl < 0) {
      line.end = size;
      line.next = size;
    } else {
      line.end = (nl > pos && content[nl - 1] == '\r') ? nl - 1 : nl;
      line.next = nl + 1;
    }
    lines.push_back(line);
    pos = line.next;
  }
  return lines;
}

QString trimmed(const QByteArray& content, qsizetype begin, qsizetype end) {
  while (begin < end && isBlank(content[begin])) ++begin;
  while (end > begin && isBlank(content[end - 1])) --end;
  return QString::fromUtf8(content.constData() + begin, end - begin);
}

Parsed parse(const QByteArray& content, const Line& line) {
  Parsed p;
  qsizetype b = line.begin;
  while (b < line.end && isBlank(content[b])) ++b;
  if (b >= line.end || content[b] == ';') return p;
  if (content[b] == '[') {
    qsizetype close = content.indexOf(']', b + 1);
    if (close < 0 || close > line.end) close = line.end;
    p.kind = Kind::Section;
    p.name = trimmed(content, b + 1, close);
    return p;
  }
  const qsizetype eq = content.indexOf('=', b);
  if (eq < 0 || eq >= line.end) return p;
  p.kind = Kind::Key;
  p.name = trimmed(content, b, eq);
  qsizetype v = eq + 1;
  while (v < line.end && isBlank(content[v])) ++v;
  p.value_at = v;
  p.value = trimmed(content, v, line.end);
  return p;
}

bool same(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray lineBreakOf(const QByteArray& content) {
  const qsizetype nl = content.indexOf('\n');
  if (nl > 0 && content[nl - 1] == '\r') return QByteArrayLiteral("\r\n");
  return QByteArrayLiteral("\n");
}

bool hasLineBreak(const QString& s) {
  return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

QString blankTrimmed(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == QLatin1Char(' ') || s[b] == QLatin1Char('\t'))) ++b;
  while (e > b && (s[e - 1] == QLatin1Char(' ') || s[e - 1] == QLatin1Char('\t'))) --e;
  return s.mid(b, e - b);
}

}  // namespace

QString readProfileString(const QByteArray& content, const QString& section, const QString& key,
                          const QString& default_value) {
  const QString want_section = blankTrimmed(section);
  const QString want_key = blankTrimmed(key);
  bool in_section = false;
  bool seen_section = false;
  for (const Line& line : splitLines(content)) {
    const Parsed p = parse(content, line);
    if (p.kind == Kind::Section) {
      if (seen_section) break;  // only the first section of that name counts
      in_section = same(p.name, want_section);
      seen_section = in_section;
    } else if (p.kind == Kind::Key && in_section && same(p.name, want_key)) {
      QString value = p.value;
      if (value.size() >= 2 && value.front() == value.back() &&
          (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')))
        value = value.mid(1, value.size() - 2);
      return value;
    }
  }
  return default_value;
}

bool writeProfileString(QByteArray& content, const QString& section, const QString& key,
                        const QString& value) {
  const QString want_section = blankTrimmed(section);
  const QString want_key = blankTrimmed(key);
  if (want_section.isEmpty() || want_section.contains(QLatin1Char(']')) || hasLineBreak(section))
    return false;
  if (want_key.isEmpty() || want_key.contains(QLatin1Char('=')) || hasLineBreak(key) ||
      want_key.startsWith(QLatin1Char(';')) || want_key.startsWith(QLatin1Char('[')))
    return false;
  if (hasLineBreak(value)) return false;

  const QByteArray eol = lineBreakOf(content);
  const QByteArray value_bytes = value.toUtf8();
  const std::vector<Line> lines = splitLines(content);

  // Find the first section of that name, the first matching key in it, and
  // the line after which a new key goes (its last key line, else its header).
  qsizetype section_line = -1;
  qsizetype insert_after = -1;
  for (qsizetype i = 0; i < static_cast<qsizetype>(lines.size()); ++i) {
    const Parsed p = parse(content, lines[i]);
    if (p.kind == Kind::Section) {
      if (section_line >= 0) break;
      if (same(p.name, want_section)) section_line = insert_after = i;
    } else if (p.kind == Kind::Key && section_line >= 0) {
      if (same(p.name, want_key)) {
        // Keep everything up to the value as it stands, then the new value.
        content = content.left(p.value_at) + value_bytes + content.mid(lines[i].end);
        return true;
      }
      insert_after = i;
    }
  }

  const QByteArray new_key = want_key.toUtf8() + '=' + value_bytes + eol;
  if (section_line < 0) {
    // Close the file's last line first when it has no break of its own.
    if (!lines.empty() && lines.back().next == lines.back().end) content += eol;
    content += '[' + want_section.toUtf8() + ']' + eol + new_key;
    return true;
  }
  const Line& after = lines[insert_after];
  if (after.next == after.end) {
    // The line has no break of its own: it is the file's last line.
    content += eol + new_key;
  } else {
    content.insert(after.next, new_key);
  }
  return true;
}

QString profileString(const QString& file, const QString& section, const QString& key,
                      const QString& default_value) {
  // Only a regular file (a FIFO would keep the open waiting for a writer).
  if (!QFileInfo(file).isFile()) return default_value;
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return default_value;
  const QByteArray content = f.readAll();
  return readProfileString(content, section, key, default_value);
}

bool setProfileString(const QString& file, const QString& section, const QString& key,
                      const QString& value) {
  QByteArray content;
  QFile f(file);
  if (f.exists()) {
    // Only a regular file is read and replaced, never a FIFO or a device.
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly)) return false;
    content = f.readAll();
    if (f.error() != QFileDevice::NoError) return false;
    f.close();
  }
  if (!writeProfileString(content, section, key, value)) return false;
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  if (out.write(content) != content.size()) {
    out.cancelWriting();
    return false;
  }
  return out.commit();
}

}  // namespace platform::ini
