#pragma once
// Searching from the right and cutting tokens off the front of a text.
//
// Texts follow the platform's null convention: a null QString (QString()) is
// the absent value, distinct from the empty text; results that are not null
// are never null QStrings.

#include <QString>
#include <cstdint>
#include <optional>

class nvo_string_functions {
 public:
  // The 1-based start of the last occurrence of `as_findright` in `as_string`
  // that starts at or before `al_rightborder` (0, negative or null: the end of
  // the text). Occurrences are taken from the left without overlap. 0 when
  // there is none, when `as_string` is null or empty, or when the find text is
  // null or empty.
  int32_t rpos(const QString& as_string, const QString& as_findright,
               std::optional<int32_t> al_rightborder) const;

  // Cuts the first token off `as_source`: returns the text before the first
  // `as_separator` and leaves the text after it in `as_source`. Without a
  // separator (or with an empty one) the whole source is the token and
  // `as_source` becomes empty. A null source or separator gives null and sets
  // `as_source` to null.
  QString uf_get_token(QString& as_source, const QString& as_separator) const;
};
