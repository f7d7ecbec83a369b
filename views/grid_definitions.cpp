/*
 * Describes five report grids in code and registers a builder function for each under the grid's
 * name. Each builder holds a table with one row per column; a shared step turns that table into
 * column definitions, header texts and detail cells. Some builders then adjust the result,
 * addressing columns by index or objects by name, so those adjustments depend on the table's row
 * order and on the naming of the objects. Registration runs during static initialisation and can
 * be requested again without effect.
 */
#include "views/grid_definitions.h"

using namespace report;

namespace {

// One row of a grid's table, filled by position in braces, so the order of the fields matters. A
// row that stops after the length describes a hidden column: it holds data but gets no cell and no
// title.
struct Col {
  const char* name;
  ColType type;
  // Given as 0 in the tables for every type other than Char.
  int length;
  // visible cell; position 0 = hidden (no cell, no title)
  int position = 0;
  const char* title = "";
  // Set by hand for each row: objecttype starts at 9 and is 466 wide, so it ends at 475, and
  // filetype starts at 485.
  int x = 0, width = 0;
  Align align = Align::Left;
  const char* format = "[general]";
};

// The header background is read only while the header is shown; otherwise the titles are
// transparent.
struct Style {
  int64_t grid_background;
  int64_t header_background;
  bool header_shown = true;  // false: the drop-down list, whose header never shows
};

Object headerText(const Col& c, const Style& s) {
  Object t;
  t.type = ObjType::Text;
  // The "_t" suffix is relied on later: the drop-down list finds the title it hides as
  // "objectid_t".
  t.name = QString::fromLatin1(c.name) + QStringLiteral("_t");
  t.band = Band::Header;
  t.x = c.x;
  t.width = c.width;
  t.alignment = Align::Center;
  t.text = QString::fromLatin1(c.title);
  t.y = 8;
  if (s.header_shown) {
    t.height = 56;
    t.font = Font{QStringLiteral("Arial"), 8, 700};
    t.color = colour::black;
    t.background_mode = 0;  // opaque
    t.background_color = s.header_background;
    t.border = 6;  // raised
  } else {
    t.height = 64;
    t.font = Font{QStringLiteral("Arial"), 10, 400};
    t.color = colour::window_text;
    t.background_mode = 1;
    t.background_color = colour::transparent;
    t.border = 0;
  }
  return t;
}

// `column_number` counts from 1 over all columns of the definition, hidden ones included; 0 is
// passed for a cell that shows no column.
Object cell(const Col& c, int column_number) {
  Object o;
  o.type = ObjType::Column;
  o.name = QString::fromLatin1(c.name);
  o.band = Band::Detail;
  o.x = c.x;
  o.y = 0;
  o.width = c.width;
  o.height = 56;
  o.alignment = c.align;
  o.format = QString::fromLatin1(c.format);
  o.column = column_number;
  o.font = Font{QStringLiteral("Arial"), 8, 400};
  o.color = colour::window_text;
  o.background_mode = 1;
  o.background_color = colour::transparent;
  // Position 3 gives 30. The position sets only this value and whether the column is visible; the
  // place on screen comes from x.
  o.tabsequence = c.position * 10;
  return o;
}

Definition build(const char* name, const std::vector<Col>& cols, const Style& style) {
  Definition d;
  d.name = QString::fromLatin1(name);
  // A shown title starts at 8 and is 56 high, ending at 64 within the 72. With height 0 the title
  // objects are still created.
  d.header_height = style.header_shown ? 72 : 0;
  d.detail_height = 60;
  d.summary_height = 0;
  d.footer_height = 0;
  d.color = style.grid_background;
  d.print.margin_left = 110;
  d.print.margin_right = 110;
  d.print.margin_top = 96;
  d.print.margin_bottom = 96;
  // Hidden columns are added too, so an index into `d.columns` equals the row's index in the
  // table.
  for (const Col& c : cols) {
    ColumnDef cd;
    cd.name = QString::fromLatin1(c.name);
    cd.type = c.type;
    cd.length = c.length;
    d.columns.push_back(cd);
  }
  for (const Col& c : cols)
    if (c.position != 0) d.objects.push_back(headerText(c, style));
  // The number comes from the table index, not from a count of visible cells: "comment" is at
  // index 4 behind the hidden comment_len and gets 5.
  for (size_t i = 0; i < cols.size(); ++i)
    if (cols[i].position != 0) d.objects.push_back(cell(cols[i], static_cast<int>(i) + 1));
  return d;
}

}  // namespace

Definition dw_lib_dump_objects() {
  // Row order fixes the column numbers, not the order on screen: "comment" is the fifth row, yet
  // its x of 4690 puts it right of all the others here.
  const std::vector<Col> cols = {
      {"objecttype", ColType::Char, 25, 1, "Type", 9, 466, Align::Left},
      {"filetype", ColType::Char, 10, 2, "Filetype", 485, 261, Align::Left},
      {"objectname", ColType::Char, 50, 3, "Name", 754, 919, Align::Left},
      {"comment_len", ColType::Long, 0},
      {"comment", ColType::Char, 256, 10, "Comment", 4690, 1239, Align::Left},
      {"dt_node", ColType::DateTime, 0, 7, "Node", 2679, 686, Align::Center, "[shortdate] [time]"},
      {"dt_modfied", ColType::DateTime, 0, 8, "Modfied", 3374, 677, Align::Center,
       "[shortdate] [time]"},
      {"dt_regenerate", ColType::DateTime, 0, 9, "Regenerated", 4059, 622, Align::Center,
       "[shortdate] [time]"},
      {"blocks", ColType::Long, 0},
      {"size", ColType::Long, 0, 6, "Size", 2331, 338, Align::Right},
      {"l_offset", ColType::ULong, 0, 4, "Offset", 1682, 293, Align::Right},
      {"hexoffset", ColType::Char, 8, 5, "Offset (Hex)", 1984, 338, Align::Center},
      {"libversion", ColType::Long, 0},
  };
  Definition d =
      build("dw_lib_dump_objects", cols, {colour::window_background2, colour::button_face2});
  // Replaces the 96 that build() sets for every grid.
  d.print.margin_top = 97;
  d.print.margin_bottom = 97;
  d.print.documentname = QStringLiteral("Library Information");
  // The code table of objecttype, in its stored order. The engine fills the
  // column with the kinds' names, so no entry matches and the name shows.
  const std::pair<const char*, int> codes[] = {
      {"Application", 1}, {"DataWindow", 2}, {"Function", 3},  {"Menu", 4},       {"Pipeline", 9},
      {"Project", 10},    {"Query", 5},      {"Structure", 6}, {"UserObject", 7}, {"Window", 8}};
  // Index 0 must stay objecttype. The codes are stored as text, so Pipeline's 9 becomes "9".
  for (const auto& [display, data] : codes)
    d.columns[0].values.push_back({QString::fromLatin1(display), QString::number(data)});
  // The empty cell behind the last column.
  Col end{"rightend", ColType::Char, 0, 11, "", 5938, 96, Align::Left};
  // Added after build(), so this object has no entry in `d.columns`. Its x of 5938 lies just past
  // the end of "comment", 4690 + 1239 = 5929.
  d.objects.push_back(headerText(end, {colour::window_background2, colour::button_face2}));
  Object rightend = cell(end, 0);
  // cell() makes a column object; this one is turned into a computed field whose expression yields
  // an empty string.
  rightend.type = ObjType::Compute;
  rightend.column = 0;
  rightend.expression = QStringLiteral("''");
  // cell() had derived 110 from position 11.
  rightend.tabsequence = 0;
  d.objects.push_back(rightend);
  return d;
}

Definition dw_lib_xref_block() {
  const std::vector<Col> cols = {
      {"blockid", ColType::Long, 0, 1, "BlockID", 9, 247, Align::Right},
      {"blocktype", ColType::Char, 4, 2, "BlockType", 265, 283, Align::Left},
      {"sequence", ColType::Long, 0, 3, "Sequence", 558, 265, Align::Right},
      {"objectid", ColType::Long, 0, 4, "Objectid", 832, 229, Align::Left},
      {"nextblock", ColType::Long, 0, 5, "NextBlock", 1070, 293, Align::Right},
      {"nextblock2", ColType::Long, 0, 6, "NextBlock2", 1371, 315, Align::Right},
  };
  Definition d = build("dw_lib_xref_block", cols, {colour::window_background, colour::button_face});
  // Index 3 is the fourth row, objectid; a row inserted before it would attach the drop-down list
  // to the wrong column.
  ColumnDef& objectid = d.columns[3];
  // Must match the name under which the list is registered, and the two column names below must
  // exist in that definition.
  objectid.dddw_name = QStringLiteral("dddw_lib_xref_objectid");
  objectid.dddw_datacolumn = QStringLiteral("objectid");
  objectid.dddw_displaycolumn = QStringLiteral("objectname");
  return d;
}

// The list behind objectid in dw_lib_xref_block: objectid supplies the value and objectname the
// text displayed for it.
Definition dddw_lib_xref_objectid() {
  const std::vector<Col> cols = {
      {"objectid", ColType::Long, 0, 3, "Objectid", 1417, 219, Align::Right},
      {"objectname", ColType::Char, 42, 1, "Objectname", 9, 1152, Align::Left},
      {"firstblock", ColType::ULong, 0, 2, "Firstblock", 1170, 238, Align::Right},
  };
  Style style{colour::white, colour::transparent, false};
  Definition d = build("dddw_lib_xref_objectid", cols, style);
  // objectid keeps its cell and title, but neither shows.
  for (Object& o : d.objects)
    if (o.name == u"objectid" || o.name == u"objectid_t") o.visible = false;
  return d;
}

Definition dw_lib_object_info() {
  // Rows that stop at the width are left-aligned and use the "[general]" format.
  const std::vector<Col> cols = {
      {"s_library", ColType::Char, 256, 1, "Library", 9, 1202},
      {"s_objectname", ColType::Char, 42, 2, "Objectname", 1221, 846},
      {"s_username", ColType::Char, 64, 3, "Username", 2075, 645},
      {"c_info", ColType::Char, 2, 4, "Info", 2729, 155},
  };
  return build("dw_lib_object_info", cols, {colour::white, 12632256});
}

Definition dw_filemon() {
  const std::vector<Col> cols = {
      {"sequence", ColType::ULong, 0, 1, "Sequence", 9, 251, Align::Right},
      {"time", ColType::Time, 0, 2, "Time", 270, 283, Align::Left, "[time]"},
      {"process", ColType::Char, 256, 3, "Process", 562, 466},
      {"request", ColType::Char, 32, 4, "Request", 1038, 878},
      {"path", ColType::Char, 256, 5, "Path", 1925, 782},
      {"result", ColType::Char, 16, 6, "Result", 2715, 439},
      {"other", ColType::Char, 64, 7, "Other", 3163, 1088},
      {"object", ColType::Char, 256, 8, "Object", 4261, 1536},
  };
  return build("dw_filemon", cols, {colour::white, 12632256});
}

void register_grid_definitions() {
  // The initialiser of a static local runs once, so repeated calls register nothing twice.
  static const bool done = [] {
    // The builder is passed as a function, not called here. A new grid needs its own line in this
    // list.
    registerDefinition(QStringLiteral("dw_lib_dump_objects"), dw_lib_dump_objects);
    registerDefinition(QStringLiteral("dw_lib_xref_block"), dw_lib_xref_block);
    registerDefinition(QStringLiteral("dddw_lib_xref_objectid"), dddw_lib_xref_objectid);
    registerDefinition(QStringLiteral("dw_lib_object_info"), dw_lib_object_info);
    registerDefinition(QStringLiteral("dw_filemon"), dw_filemon);
    return true;
  }();
  (void)done;
}

namespace {
// Linked in with any grid of the views: the definitions are there before the
// first grid asks for one.
const bool registered_at_start = (register_grid_definitions(), true);
}  // namespace
