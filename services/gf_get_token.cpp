/*
 * Forwards to a temporary nvo_string_functions, which cuts the source in place.
 */
#include "services/gf_get_token.h"

#include "services/nvo_string_functions.h"

QString gf_get_token(QString& source, const QString& separator) {
  return nvo_string_functions().uf_get_token(source, separator);
}
