#pragma once
// The property language's setters and getters on a definition, as Modify and
// Describe use them, for the other parts of the engine that read or write
// definitions by their property names (the syntax). Properties are named as
// in Modify, in lower case, without the object's name: "x", "font.face",
// "print.margin.left". Each setter answers an empty text, or what is wrong.

#include <QString>

#include "report/report_definition.h"

namespace report {

// A property of the report as a whole ("zoom", "color", "print.copies",
// "detail.height" ...; not the sort and the filter, which the report keeps).
QString setDataWindowProperty(Definition& def, const QString& property, const QString& value);
// A property of one object.
QString setObjectProperty(Object& object, const QString& property, const QString& value);
QString objectProperty(const Object& object, const QString& property, const Definition& def);
// Whether a setter's answer says that the property does not exist (rather
// than that its value is wrong).
bool isUnknownProperty(const QString& error);

}  // namespace report
