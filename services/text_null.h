#pragma once
// Small helpers for texts that follow the platform's null convention: a null
// QString is the absent value, and a text cut from a value is never null.

#include <QString>

namespace text_null {

// `s`, or the empty (not null) text when `s` is null.
inline QString nonNull(const QString& s) {
  return s.isNull() ? QStringLiteral("") : s;
}

// The piece of `s` from 0-based `from`, `n` characters (-1: to the end); never null.
inline QString piece(const QString& s, qsizetype from, qsizetype n = -1) {
  return nonNull(s.mid(from, n));
}

// `s` without its leading and trailing blanks (spaces only: a tab or a line
// break stays); never null.
inline QString trimBlanks(const QString& s) {
  qsizetype first = 0, last = s.size();
  while (first < last && s[first] == QLatin1Char(' ')) ++first;
  while (last > first && s[last - 1] == QLatin1Char(' ')) --last;
  return piece(s, first, last - first);
}

}  // namespace text_null
