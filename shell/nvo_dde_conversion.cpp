/*
 * Splits a hand-over command into its action word and its file name, working on a trimmed copy so
 * that the caller's text stays as it was.
 */
#include "shell/nvo_dde_conversion.h"

#include "services/nvo_string_functions.h"
#include "services/text_null.h"

nvo_dde_conversion::nvo_dde_conversion()
    : invo_string_f(std::make_unique<nvo_string_functions>()) {}

nvo_dde_conversion::~nvo_dde_conversion() = default;

namespace {
QString trimLeft(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
  return text.mid(i);
}
}  // namespace

int nvo_dde_conversion::of_parse_action(const QString& as_ddecommand, QString& as_action,
                                        QString& as_filepath, QString& as_filename) {
  Q_UNUSED(as_filepath);
  if (as_ddecommand.isNull()) return -1;
  QString rest = text_null::trimBlanks(as_ddecommand);
  if (rest.isEmpty()) return -1;
  const QString token = invo_string_f->uf_get_token(rest, QStringLiteral(" "));
  as_action = trimLeft(token);
  // A null token becomes an empty string, so the action is not null after a return of 1.
  if (as_action.isNull()) as_action = QLatin1String("");
  // Positions count from 1, with 0 for no quote, so q1 is also the index just behind the opening
  // quote. For a rest of "a.txt" with its quotes, q1 is 1 and q2 is 7, and mid(1, 5) yields a.txt.
  const int q1 = rest.indexOf(QLatin1Char('"')) + 1;
  if (q1 == 0) {
    as_filename = text_null::trimBlanks(rest);
    return 1;
  }
  const int q2 = invo_string_f->rpos(rest, QStringLiteral("\""), 0);
  if (q2 > q1) as_filename = text_null::trimBlanks(rest.mid(q1, q2 - q1 - 1));
  return 1;
}
