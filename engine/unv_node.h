#pragma once
// Collects the directory nodes of one load, one node buffer per node, and
// turns their "ENT*" entries into rows: of the entry dump (uf_parse) or of the
// cross-reference's object list (uf_parse_xref).
//
// A node buffer holds the node's bytes from its "NOD*" tag on, as far as its
// entry list reaches: bytes after the end of the list are never looked at, so
// they are not kept. The entry dump hands in what it read of a node (already
// cut at the end of the list); the cross-reference hands in whole blocks, and
// blocks that arrive after the list has ended are dropped.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/s_libentry.h"
#include "engine/s_xref_libentry.h"

class unv_node {
 public:
  // Most objects one cross-reference list holds (object numbers are 16-bit).
  static constexpr int32_t k_max_objects = 32767;

  // Empties the node buffers; both counters become 0.
  void uf_reset();
  // Starts a new node buffer with `albl_block`.
  void uf_first_block(std::string_view albl_block);
  void uf_first_block(std::string&& albl_block);
  // Appends `ablb_block` to the node buffer being filled.
  void uf_add_block(std::string_view ablb_block);
  // Appends one entry-dump row per directory entry of every node buffer
  // (16-bit name lengths). Returns the number of rows appended.
  int32_t uf_parse(std::vector<s_libentry>& astr_libentry);
  // Appends one object row per directory entry of every node buffer (name
  // length from one byte; first block = offset / 512 + 1, rounded down), up
  // to 32,767 rows in the list. Returns the number of node buffers plus 1.
  int16_t uf_parse_xref(std::vector<s_xref_libentry>& astr_xref_libentry);
  // Object type and file type by the name's extension (the part after the
  // last point, the whole name without one); "Binary" for anything unknown.
  // The texts are those of a fixed table (static storage).
  int32_t uf_get_objecttypeinfo(std::string_view as_objectname, std::string_view& as_objecttype,
                                std::string_view& as_filetype) const;

  // Whether uf_add_block would still keep a block for the buffer being
  // filled (its entry list has not ended yet).
  bool uf_needs_blocks() const {
    return ii_actual_node >= 1 && !iblb_node[ii_actual_node - 1].xref_closed;
  }

  int32_t uf_get_count() const { return ii_cnt; }
  int32_t uf_get_actual_node() const { return ii_actual_node; }
  // Node buffer k, 1-based (1 .. uf_get_count()).
  const std::string& uf_get_node_buffer(int32_t k) const { return iblb_node.at(k - 1).bytes; }

  // Where the entry list of a node whose first bytes are `data` ends, by the
  // entry dump's reading (16-bit name lengths): `end` is the offset just past
  // the bytes the list uses. When `complete` is false (more bytes could be
  // read behind `data`), `more` is set to the size the data must reach to go
  // on when the list runs to the end of what `data` holds, else to 0.
  static void dump_list_extent(std::string_view data, bool complete, size_t& end, size_t& more);

 private:
  struct node_buffer {
    std::string bytes;
    size_t xref_pos = 32;      // next entry of the cross-reference reading
    bool xref_closed = false;  // its list has ended: later blocks are dropped
  };
  void advance_xref(node_buffer& node);

  std::vector<node_buffer> iblb_node;
  int32_t ii_cnt = 0;
  int32_t ii_actual_node = 0;
  int32_t xref_entries_ = 0;  // entries seen by advance_xref in this load
};
