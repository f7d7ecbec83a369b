/*
 * Replaces, splits and looks up texts without keeping state, so the calls are independent of each
 * other. Null and empty inputs are sorted out before each search, since they have results of their
 * own.
 */
#include "services/unv_stringf.h"

#include "services/text_null.h"

QString unv_stringf::uf_replace_all(const QString& as_input, const QString& as_search,
                                    const QString& as_replace) const {
  if (as_input.isNull()) return QStringLiteral("");
  if (as_search.isEmpty()) return as_input;
  QString result = QStringLiteral("");
  qsizetype copy_from = 0;
  qsizetype found = as_input.indexOf(as_search, 0);
  if (found >= 0 && as_replace.isNull()) return QString();
  while (found >= 0) {
    result += QStringView(as_input).mid(copy_from, found - copy_from);
    result += as_replace;
    // The search goes on in the input behind the match, so inserted text is not searched again:
    // "aaa" with "aa" replaced by "b" gives "ba".
    copy_from = found + as_search.size();
    found = as_input.indexOf(as_search, copy_from);
  }
  if (copy_from < as_input.size()) result += QStringView(as_input).mid(copy_from);
  return result;
}

std::optional<int32_t> unv_stringf::uf_parse_to_array(const QString& as_source,
                                                      const QString& as_delimiter,
                                                      QStringList& as_array) const {
  if (as_source.isNull() || as_delimiter.isNull()) return std::nullopt;
  bool all_blank = true;
  for (QChar c : as_source) {
    // Only the blank counts here; a tab makes the source worth splitting.
    if (c != QLatin1Char(' ')) {
      all_blank = false;
      break;
    }
  }
  if (all_blank) return 0;

  int32_t count = 0;
  auto store = [&](const QString& piece) {
    ++count;
    while (as_array.size() < count) as_array.append(QString());
    as_array[count - 1] = piece;
  };
  qsizetype start = 0;
  // An empty delimiter would be found at every position without moving start, and the loop would
  // not end.
  qsizetype found =
      as_delimiter.isEmpty() ? -1 : as_source.indexOf(as_delimiter, 0, Qt::CaseInsensitive);
  while (found >= 0) {
    store(text_null::piece(as_source, start, found - start));
    // "a,,b," moves start through 0, 2, 3 and 5 and stores "a", an empty piece and "b"; nothing is
    // left behind the last comma.
    start = found + as_delimiter.size();
    found = as_source.indexOf(as_delimiter, start, Qt::CaseInsensitive);
  }
  const QString last = text_null::piece(as_source, start);
  if (!last.isEmpty()) store(last);
  return count;
}

bool unv_stringf::uf_exists(const QStringList& ls_array, const QString& ls_find) const {
  if (ls_find.isNull()) return false;
  for (const QString& element : ls_array) {
    if (!element.isNull() && element == ls_find) return true;
  }
  return false;
}
