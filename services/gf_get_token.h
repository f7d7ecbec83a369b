#pragma once
// Cuts the next item off the front of a list held in `source`; the same
// results as nvo_string_functions::uf_get_token. The list is empty after its
// last item has been taken.

#include <QString>

QString gf_get_token(QString& source, const QString& separator);
