#include "engine/unv_node.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "engine/unv_long.h"
#include "engine/unv_pbtypes.h"
#include "platform/memory/large_pages.h"

namespace {

constexpr std::string_view k_ent = "ENT*";

// The bound is tested first, so a position past the end is simply no entry; the list walks below
// rely on this to stop.
bool ent_at(std::string_view data, size_t pos) {
  return pos + 4 <= data.size() && data[pos] == 'E' && data[pos + 1] == 'N' &&
         data[pos + 2] == 'T' && data[pos + 3] == '*';
}

uint32_t u8_at(std::string_view data, size_t pos) {
  return pos < data.size() ? static_cast<unsigned char>(data[pos]) : 0u;
}

uint32_t u16_at(std::string_view data, size_t pos) {
  return u8_at(data, pos) | u8_at(data, pos + 1) << 8;
}

// The bytes [from, from + len) that lie in `data`, up to the first NUL.
std::string_view text_view(std::string_view data, size_t from, size_t len) {
  if (from >= data.size()) return {};
  std::string_view part = data.substr(from, std::min(len, data.size() - from));
  return part.substr(0, part.find('\0'));
}

// A decimal number as text ("0600" is 600); anything that is no number is 0.
int16_t version_number(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return 0;
  size_t e = text.find_last_not_of(' ');
  text = text.substr(b, e - b + 1);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return 0;
  // The one caller passes at most four bytes, so the value can't exceed 9999 and fits in int16_t.
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return static_cast<int16_t>(negative ? -value : value);
}

// An extension of up to three characters as one number (its length in the
// top byte), so that the table is searched by integer compares.
constexpr uint32_t ext_key(std::string_view ext) {
  // The top byte holds the length, so a fourth character would collide with it; "sra" becomes
  // 0x03617273.
  uint32_t key = static_cast<uint32_t>(ext.size()) << 24;
  for (size_t i = 0; i < ext.size(); ++i)
    key |= static_cast<uint32_t>(static_cast<unsigned char>(ext[i])) << (8 * i);
  return key;
}

// The extensions of the object kinds, row by row, as such numbers.
constexpr auto k_type_keys = [] {
  std::array<uint32_t, unv_pbtypes::k_entry_types.size()> keys{};
  for (size_t i = 0; i < keys.size(); ++i)
    keys[i] = ext_key(unv_pbtypes::k_entry_types[i].extension);
  return keys;
}();

}  // namespace

void unv_node::uf_reset() {
  iblb_node.clear();
  ii_cnt = 0;
  ii_actual_node = 0;
  xref_entries_ = 0;
}

void unv_node::uf_first_block(std::string_view albl_block) {
  uf_first_block(std::string(albl_block));
}

void unv_node::uf_first_block(std::string&& albl_block) {
  // Counts from 1, so the newest buffer is at ii_actual_node - 1 and 0 means that none is open.
  ++ii_actual_node;
  ++ii_cnt;
  iblb_node.emplace_back().bytes = std::move(albl_block);
}

// Steps over entries whose name length is known and keeps its place in the node between calls, so
// an entry split across two blocks is picked up when the next one arrives. An incomplete name
// doesn't stop it: the position jumps past the end and waits there.
void unv_node::advance_xref(node_buffer& node) {
  const std::string_view data = node.bytes;
  while (!node.xref_closed) {
    const size_t pos = node.xref_pos;
    if (pos + 4 > data.size()) return;  // the tag is still to come
    // The entry count runs over all nodes since the reset. Either way the list is over, and the
    // bytes behind it are dropped to free their memory.
    if (!ent_at(data, pos) || xref_entries_ >= k_max_objects) {
      node.xref_closed = true;
      node.bytes.resize(std::min(node.bytes.size(), pos));
      node.bytes.shrink_to_fit();
      return;
    }
    if (pos + 23 > data.size()) return;  // the name length is still to come
    node.xref_pos = pos + 24 + u8_at(data, pos + 22);
    ++xref_entries_;
  }
}

void unv_node::uf_add_block(std::string_view ablb_block) {
  if (ii_actual_node < 1) return;
  node_buffer& node = iblb_node[ii_actual_node - 1];
  advance_xref(node);  // a node's first block may already end its list
  if (node.xref_closed) return;
  node.bytes.append(ablb_block);
  advance_xref(node);
}

int32_t unv_node::uf_parse(std::vector<s_libentry>& astr_libentry) {
  unv_long value;
  int32_t rows = 0;
  // Count first, so that the rows are laid out once.
  size_t count = 0;
  for (int32_t k = 0; k < ii_cnt; ++k) {
    const std::string_view data = iblb_node[k].bytes;
    for (size_t pos = 32; ent_at(data, pos); pos += 24 + u16_at(data, pos + 22)) ++count;
  }
  astr_libentry.reserve(astr_libentry.size() + count);
  platform::advise_large_pages_for(astr_libentry);
  for (int32_t k = 0; k < ii_cnt; ++k) {
    const std::string_view data = iblb_node[k].bytes;
    size_t pos = 32;
    while (ent_at(data, pos)) {
      s_libentry& row = astr_libentry.emplace_back();
      row.i_libversion = version_number(text_view(data, pos + 4, 4));
      const std::string_view field = data.substr(pos);
      row.ul_offset = value.uf_set_reverse_from_blob(field, 9);
      row.s_offset = value.uf_get_hexstring();
      row.l_size = value.uf_set_reverse_from_blob(field, 13);
      value.uf_set_reverse_from_blob(field, 17);
      row.dt_node = value.uf_get_datetime();
      row.i_comment_len = static_cast<int16_t>(u16_at(data, pos + 20));
      const size_t name_len = u16_at(data, pos + 22);
      const std::string_view name = text_view(data, pos + 24, name_len);
      row.s_objectname.assign(name);
      uf_get_objecttypeinfo(name, row.s_objecttype, row.s_filetype);
      ++rows;
      pos += 24 + name_len;
    }
  }
  return rows;
}

int16_t unv_node::uf_parse_xref(std::vector<s_xref_libentry>& astr_xref_libentry) {
  unv_long value;
  // Count first, so that the rows are laid out once.
  size_t count = astr_xref_libentry.size();
  for (int32_t k = 0; k < ii_cnt; ++k) {
    const std::string_view data = iblb_node[k].bytes;
    for (size_t pos = 32; ent_at(data, pos); pos += 24 + u8_at(data, pos + 22)) ++count;
  }
  astr_xref_libentry.reserve(std::min(count, static_cast<size_t>(k_max_objects)));
  for (int32_t k = 0; k < ii_cnt; ++k) {
    const std::string_view data = iblb_node[k].bytes;
    size_t pos = 32;
    while (ent_at(data, pos)) {
      const int32_t offset = value.uf_set_reverse_from_blob(data.substr(pos), 9);
      const size_t name_len = u8_at(data, pos + 22);
      if (astr_xref_libentry.size() < static_cast<size_t>(k_max_objects)) {
        s_xref_libentry& row = astr_xref_libentry.emplace_back();
        row.i_objectid = static_cast<int16_t>(astr_xref_libentry.size());
        row.s_objectname.assign(text_view(data, pos + 24, name_len));
        // Rounded down, also for a negative offset.
        const int64_t wide = offset;
        // Blocks count from 1: offset 1536 gives 4. Offset -1 gives 0, where plain division, which
        // cuts towards zero, would give 1.
        row.l_first_block = static_cast<int32_t>((wide >= 0 ? wide / 512 : (wide - 511) / 512) + 1);
      }
      pos += 24 + name_len;
    }
  }
  return static_cast<int16_t>(std::min(ii_cnt + 1, 32767));
}

int32_t unv_node::uf_get_objecttypeinfo(std::string_view as_objectname,
                                        std::string_view& as_objecttype,
                                        std::string_view& as_filetype) const {
  const size_t point = as_objectname.rfind('.');
  const std::string_view ext =
      point == std::string_view::npos ? as_objectname : as_objectname.substr(point + 1);
  if (ext.size() <= 3) {
    const uint32_t key = ext_key(ext);
    for (size_t i = 0; i < k_type_keys.size(); ++i) {
      if (k_type_keys[i] == key) {
        as_objecttype = unv_pbtypes::k_entry_types[i].object_type;
        as_filetype = unv_pbtypes::k_entry_types[i].file_type;
        return 1;
      }
    }
  }
  as_objecttype = "Binary";
  as_filetype = "Binary";
  return 1;
}

// Finds where the entry list ends in a node that may be read in pieces. `end` is how far the list
// reaches within `data`; `more` is the size the data must grow to before a repeated call can get
// further, or 0 when the answer is final. With `complete` set no bytes are to follow, so `more`
// stays 0.
void unv_node::dump_list_extent(std::string_view data, bool complete, size_t& end, size_t& more) {
  more = 0;
  size_t pos = 32;
  for (;;) {
    if (pos + 4 > data.size()) {
      if (!complete) more = pos + 4;
      end = std::min(pos, data.size());
      return;
    }
    if (data.substr(pos, 4) != k_ent) {
      end = pos;
      return;
    }
    if (pos + 24 > data.size()) {
      if (!complete) more = pos + 24;
      end = data.size();
      return;
    }
    // Uses the 16-bit length, as uf_parse does. With 100 bytes of data and a 60-byte name in the
    // entry at 32, next is 116: end becomes 100, and more becomes 116 unless the data is complete.
    const size_t next = pos + 24 + u16_at(data, pos + 22);
    if (next > data.size()) {
      if (!complete) more = next;
      end = data.size();
      return;
    }
    pos = next;
  }
}
