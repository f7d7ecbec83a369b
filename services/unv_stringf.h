#pragma once
// String utilities shared by the shell and the grid services; one instance
// lives in gnv_stringf. Null texts are null QStrings (see
// nvo_string_functions.h).

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

class unv_stringf {
 public:
  // A copy of `as_input` with every occurrence of `as_search` (taken from the
  // left, without overlap) replaced by `as_replace`. A null input gives the
  // empty text; a null or empty search text gives the input unchanged; a null
  // replacement gives null as soon as there is an occurrence.
  QString uf_replace_all(const QString& as_input, const QString& as_search,
                         const QString& as_replace) const;

  // Splits `as_source` at every `as_delimiter` (matched without regard to
  // case) into `as_array`, from its first element on, and returns the number
  // of pieces stored. Pieces keep their blanks and case; an empty piece
  // between delimiters is stored, an empty last piece is not. Elements past
  // the count keep what they held; the list grows as needed. A source that is
  // empty or all blanks gives 0 and leaves the list alone; a null source or
  // delimiter gives null. An empty delimiter splits nothing: the whole source
  // is the one piece.
  std::optional<int32_t> uf_parse_to_array(const QString& as_source, const QString& as_delimiter,
                                           QStringList& as_array) const;

  // True when an element of `ls_array` equals `ls_find` exactly (case counts).
  // Null elements and a null `ls_find` equal nothing.
  bool uf_exists(const QStringList& ls_array, const QString& ls_find) const;
};
