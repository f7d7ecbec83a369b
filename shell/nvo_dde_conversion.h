#pragma once
// Parses the execute text of a hand-over: an action word, a blank, then the
// file name, optionally between double quotes.

#include <QString>
#include <memory>

class nvo_string_functions;

class nvo_dde_conversion {
 public:
  nvo_dde_conversion();
  ~nvo_dde_conversion();

  // -1 for a null or blank command (outputs untouched); otherwise 1:
  // `as_action` = the first blank-separated word (leading blanks removed);
  // `as_filename` = the text between the first and the last double quote of
  // the rest, trimmed, or the whole rest trimmed when it holds no quote (left
  // unchanged when it holds exactly one). `as_filepath` is never set.
  int of_parse_action(const QString& as_ddecommand, QString& as_action, QString& as_filepath,
                      QString& as_filename);

  std::unique_ptr<nvo_string_functions> invo_string_f;
};
