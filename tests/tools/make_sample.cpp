// Writes the sample library that the repository ships (samples/sample.pbl):
// a small order-entry application with sources and compiled objects of every
// common kind, comments, three directory nodes and version-control records.
//
//   make_sample OUT.pbl          writes the library
//   make_sample --check FILE     exits 0 when FILE holds exactly what would be written

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/library_builder.h"

namespace {

// Deterministic filler for compiled code.
std::string binary(uint32_t seed, size_t size) {
  std::string out(size, '\0');
  // The +1 keeps seed 0 from starting at zero, a state that the shifts and XORs below would never
  // leave. Unsigned arithmetic wraps, so a seed gives the same bytes on every run.
  uint32_t x = seed * 2654435761u + 1;
  for (char& c : out) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x & 0xFF);
  }
  return out;
}

// Puts a CR before each LF, so "a\nb" grows from 3 to 4 bytes. The input must have bare LFs: a
// text that already has CRLF would come out with two CRs.
std::string crlf(std::string text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// One row of the sample's table, from which sample() makes a source entry and, if pcode is set, a
// compiled entry. ancestor is used only by the kinds that reach the general script form in
// source_of(). body_lines counts repeated blocks and not text lines, and pcode_size is the length
// of the filler before any wrapping.
struct Object {
  std::string name;   // without extension
  std::string kind;   // source extension
  std::string pcode;  // compiled extension ("" for none)
  std::string comment;
  std::string ancestor;
  int body_lines;  // size of the script part
  size_t pcode_size;
};

// Makes the source text for one object. The kinds srd, srs, srq, srj and srp have a form of their
// own and return early; the others share the script part at the end, where srf opens a function
// and the rest open an event. Each path ends in crlf(), so the texts here are written with plain
// LFs.
std::string source_of(const Object& o) {
  std::string s;
  if (o.kind == "srd") {
    s = "release 6;\n"
        "datawindow(units=0 timer_interval=0 color=1090519039 processing=1 print.documentname=\"\" "
        "print.orientation = 0 print.margin.left = 110 print.margin.right = 110 )\n"
        "header(height=76 color=\"536870912\" )\n"
        "detail(height=84 color=\"536870912\" )\n"
        "table(column=(type=long updatewhereclause=yes name=order_id dbname=\"orders.order_id\" )\n"
        " column=(type=char(40) updatewhereclause=yes name=customer_name "
        "dbname=\"customer.name\" )\n"
        " column=(type=datetime updatewhereclause=yes name=order_date dbname=\"orders.order_date\" "
        ")\n"
        " column=(type=decimal(2) updatewhereclause=yes name=amount dbname=\"orders.amount\" )\n"
        " retrieve=\"SELECT orders.order_id, customer.name, orders.order_date, orders.amount "
        "FROM orders, customer WHERE orders.customer_id = customer.customer_id\" )\n";
    // The ids cycle through the table's four columns while position and tab order keep growing: i
    // = 5 gives id 2, tabsequence 60 and x 2009.
    for (int i = 0; i < o.body_lines; ++i)
      s += "column(band=detail id=" + std::to_string(i % 4 + 1) +
           " alignment=\"0\" tabsequence=" + std::to_string(10 * (i + 1)) +
           " border=\"0\" color=\"0\" x=\"" + std::to_string(9 + 400 * i) +
           "\" y=\"4\" height=\"76\" width=\"384\" name=c" + std::to_string(i) +
           " font.face=\"Arial\" font.height=\"-10\" )\n";
    return crlf(s);
  }
  if (o.kind == "srs") {
    return crlf("global type " + o.name +
                " from structure\n\tlong\t\torder_id\n\tinteger\t\tline_no\n\tstring\t\tproduct\n"
                "\tdecimal{2}\tquantity\n\tdecimal{2}\tprice\nend type\n");
  }
  if (o.kind == "srq") {
    return crlf(
        "PBSELECT( VERSION(400) TABLE(NAME=\"orders\" ) COLUMN(NAME=\"orders.order_id\") "
        "COLUMN(NAME=\"orders.status\") WHERE(EXP1 =\"orders.status\" OP =\"=\" EXP2 =\"'O'\" ) "
        ")\n");
  }
  if (o.kind == "srj") {
    return crlf(
        "EXE:orderent.exe,,0,1\nCMP:0,0,0,2\nCOM:Order entry\n"
        "PBD:orderent.pbl,,1\n");
  }
  if (o.kind == "srp") {
    return crlf(
        "PIPELINE(source_connect=orders,destination_connect=archive,type=append,commit=100,"
        "errors=100,keyname=\"orders_x\")\nSOURCE(name=\"orders\",COLUMN(type=long,"
        "name=\"order_id\",dbtype=\"integer\",key=yes,nulls_allowed=no))\n");
  }
  // Both branches stop right after the semicolon that opens a script, so that the loop below can
  // append its body and the last step can close it.
  if (o.kind == "srf") {
    s = "global type " + o.name + " from function_object\nend type\n\nforward prototypes\n" +
        "global function string " + o.name + " (decimal adc_value)\nend prototypes\n\n" +
        "global function string " + o.name + " (decimal adc_value);";
  } else {
    s = "forward\nglobal type " + o.name + " from " + o.ancestor + "\nend type\nend forward\n\n" +
        "global type " + o.name + " from " + o.ancestor + "\n";
    // Only windows get a size and a title. The title is the object's comment, so an object without
    // a comment has an empty one.
    if (o.kind == "srw")
      s += "integer width = 2533\ninteger height = 1480\nboolean titlebar = true\n"
           "string title = \"" +
           o.comment + "\"\nboolean controlmenu = true\n";
    s += "end type\nglobal " + o.name + " " + o.name + "\n\n";
    s += "on " + o.name + ".create\ncall super::create\nend on\n\n";
    s += "event open;";
  }
  // Each pass adds five lines, so body_lines = 60 yields 300 lines of script. Every block starts
  // with its own line break because the opening text ends without one.
  for (int i = 0; i < o.body_lines; ++i)
    s += "\n// step " + std::to_string(i + 1) +
         "\nll_row = dw_1.GetRow()\nIF ll_row > 0 THEN\n"
         "\tdw_1.SetItem(ll_row, \"status\", \"O\")\nEND IF";
  // The ending must match the opening chosen above: a function closes with a return, an event
  // without.
  s += o.kind == "srf" ? "\nreturn \"\"\nend function\n" : "\nend event\n";
  return crlf(s);
}

// Assembles the library from fixed data only, with no clock or random source, because --check
// compares its bytes with a file. A change to the table, the times or the seeds therefore calls
// for writing the shipped sample again.
fixtures::LibraryBuilder sample() {
  const std::vector<Object> objects = {
      {"orderent", "sra", "apl", "Order entry application", "application", 12, 2600},
      {"w_frame", "srw", "win", "MDI frame of the order entry", "window", 20, 5200},
      {"w_order_entry", "srw", "win", "Enter and change an order", "window", 60, 14800},
      {"w_order_search", "srw", "win", "Find orders by customer and date", "window", 25, 6100},
      {"w_customer_list", "srw", "win", "Customer list with quick filter", "window", 18, 4700},
      {"w_product_maint", "srw", "win", "Product maintenance", "window", 22, 5400},
      {"w_login", "srw", "win", "Database login", "window", 8, 2100},
      {"w_about", "srw", "win", "", "window", 3, 1300},
      {"d_order_header", "srd", "dwo", "Order header, freeform", "", 8, 3900},
      {"d_order_lines", "srd", "dwo", "Order lines, tabular", "", 10, 4600},
      {"d_order_search", "srd", "dwo", "Search result list", "", 6, 3100},
      {"d_customer_list", "srd", "dwo", "Customers", "", 5, 2800},
      {"d_product_list", "srd", "dwo", "", "", 7, 3300},
      {"u_dw_base", "sru", "udo", "DataWindow control with row focus and sort", "datawindow", 30,
       7800},
      {"n_cst_order", "sru", "udo", "Order business rules", "nonvisualobject", 45, 9600},
      {"n_cst_pricing", "sru", "udo", "Prices, discounts and taxes", "nonvisualobject", 28, 6900},
      {"f_format_money", "srf", "fun", "Formats an amount with currency", "", 4, 900},
      {"f_next_order_number", "srf", "fun", "", "", 6, 1100},
      {"m_frame", "srm", "men", "Main menu", "menu", 15, 4200},
      {"s_order_line", "srs", "str", "One order line", "", 0, 600},
      {"q_open_orders", "srq", "", "Open orders", "", 0, 0},
      {"pl_archive_orders", "srp", "", "Copies closed orders to the archive", "", 0, 0},
      {"p_orderent_exe", "srj", "", "", "", 0, 0},
  };

  fixtures::LibraryBuilder b;
  b.comment("Order entry sample application").time(923920000);  // 1999-04-12
  // Keeps the index that add_entry() returned beside the name, so that the entry can still be
  // found after the sort by name.
  struct Item {
    std::string name;
    int index;
  };
  std::vector<Item> items;
  uint32_t t = 923900000;
  uint32_t seed = 1;
  for (const Object& o : objects) {
    // Times rise from object to object by a growing step. The first is 923900000 + 3671 + 977 =
    // 923904648. Inserting a row in the table shifts the times of the rows after it.
    t += 3671 + seed * 977;
    std::string src = source_of(o);
    items.push_back(
        {o.name + "." + o.kind, b.add_entry(o.name + "." + o.kind, src, o.comment, "0600", t)});
    // Objects with no compiled form leave seed as it is, so they do not alter the filler of later
    // ones.
    if (o.pcode.empty()) continue;
    fixtures::Entry pc;
    pc.name = o.name + "." + o.pcode;
    // The compiled form is dated after its source: with seed 1, regen is t + 73 and the entry's
    // own time t + 75.
    uint32_t regen = t + 60 + seed * 13;
    // A dwo entry holds the bare filler; the other compiled kinds get it wrapped by pcode_object()
    // together with both times.
    pc.data = o.pcode == "dwo" ? binary(seed, o.pcode_size)
                               : fixtures::pcode_object(t, regen, binary(seed, o.pcode_size));
    pc.time = regen + 2;
    ++seed;
    items.push_back({pc.name, b.add_entry(pc)});
  }

  // Three nodes ordered by name: the root holds the middle third, its left
  // child the names before, its right child the names after.
  std::sort(items.begin(), items.end(),
            [](const Item& a, const Item& c) { return a.name < c.name; });
  // The 23 sources and 20 compiled entries make 43 items, so third is 14. The left child gets 14,
  // the root 14 and the right child the remaining 15.
  const size_t third = items.size() / 3;
  std::vector<fixtures::NodeShape> nodes(3);
  for (size_t i = 0; i < items.size(); ++i)
    nodes[i < third ? 1 : i < 2 * third ? 0 : 2].entries.push_back(items[i].index);
  // These are indexes into nodes, and they must agree with the 1, 0, 2 choice in the loop above,
  // or the tree would lose its name order.
  nodes[0].left = 1;
  nodes[0].right = 2;
  b.tree(nodes);

  // The object names repeat entries added above, extension included.
  b.add_vcs_record({"orderent.pbl", "w_order_entry.srw", "anna", 'r'});
  b.add_vcs_record({"orderent.pbl", "n_cst_order.sru", "anna", 'r'});
  b.add_vcs_record({"orderent.pbl", "d_order_lines.srd", "bernd", 'c'});
  return b;
}

}  // namespace

// Returns 0 on success, 1 when the checked file differs and 2 on wrong usage. A lone --check gets
// the usage text and does not become the name of an output file.
int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) != "--check") {
    fixtures::Library lib = sample().write(argv[1]);
    std::printf("%s: %zu bytes, %zu entries, %zu nodes\n", argv[1], lib.bytes.size(),
                lib.entries.size(), lib.nodes.size());
    return 0;
  }
  if (argc == 3 && std::string(argv[1]) == "--check") {
    // Binary mode keeps the CRLFs of the sources intact on Windows. A file that cannot be opened
    // reads as empty and so fails the comparison.
    std::ifstream f(argv[2], std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string have((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (have == sample().build().bytes) return 0;
    std::fprintf(stderr, "%s is not what make_sample writes; run make_sample %s\n", argv[2],
                 argv[2]);
    return 1;
  }
  std::fprintf(stderr, "usage: make_sample OUT.pbl | make_sample --check FILE\n");
  return 2;
}
