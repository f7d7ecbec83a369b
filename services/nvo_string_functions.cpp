/*
 * Finds and cuts text with QString::indexOf, converting 0-based positions to 1-based results in
 * rpos.
 */
#include "services/nvo_string_functions.h"

#include "services/text_null.h"

int32_t nvo_string_functions::rpos(const QString& as_string, const QString& as_findright,
                                   std::optional<int32_t> al_rightborder) const {
  if (as_string.isEmpty() || as_findright.isEmpty()) return 0;
  const qsizetype border =
      (!al_rightborder || *al_rightborder < 1) ? as_string.size() : *al_rightborder;
  // Walking from the left keeps matches from overlapping: "aa" in "aaa" gives 1, where a search
  // from the right would give 2.
  qsizetype found = as_string.indexOf(as_findright, 0);
  if (found < 0 || found + 1 > border) return 0;
  for (;;) {
    const qsizetype next = as_string.indexOf(as_findright, found + as_findright.size());
    if (next < 0 || next + 1 > border) break;
    found = next;
  }
  return static_cast<int32_t>(found + 1);
}

QString nvo_string_functions::uf_get_token(QString& as_source, const QString& as_separator) const {
  if (as_source.isNull() || as_separator.isNull()) {
    as_source = QString();
    return QString();
  }
  // An empty separator would match at position 0 and never shorten the source, so it counts as not
  // found.
  const qsizetype p = as_separator.isEmpty() ? -1 : as_source.indexOf(as_separator);
  if (p < 0) {
    const QString token = text_null::nonNull(as_source);
    as_source = QStringLiteral("");
    return token;
  }
  const QString token = text_null::piece(as_source, 0, p);
  as_source = text_null::piece(as_source, p + as_separator.size());
  return token;
}
