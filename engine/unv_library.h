#pragma once
// The library reader: holds the name of one library file (a PBL, a PBD, or
// an EXE or DLL with an appended library) and yields its entry list, the
// cross-reference of its blocks and the data of its version-control records.
// Every load opens the file itself and closes it before it returns.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/file_chunks.h"
#include "engine/row_target.h"
#include "engine/s_libentry.h"
#include "engine/s_node.h"
#include "engine/s_xref_block.h"
#include "engine/s_xref_libentry.h"
#include "engine/unv_node.h"
#include "engine/xref_owner_runs.h"

class unv_library {
 public:
  // What every load returns for a library in the Unicode format of
  // PowerBuilder 10 and later (its header carries "PowerBuilder" in UTF-16),
  // which the engine does not read: distinct from every other result of the
  // loads, the data-chain reader's -2 to -4 included.
  static constexpr int16_t k_unicode_format = -5;
  // The most blocks a cross-reference lists: those of 2 GiB, as far as the
  // format's signed 32-bit offsets reach (no chain, node or trailer of a
  // library points further), some 80 MB of rows and far more than any grid
  // shows in a usable way.
  static constexpr int64_t k_max_xref_blocks = int64_t{1} << 22;
  // What the cross-reference returns for a file of more whole blocks than
  // k_max_xref_blocks: refused before anything is read (lists empty).
  static constexpr int16_t k_too_many_blocks = -6;

  std::string uf_get_filename() const;
  // Keeps the path for the loads that follow; the file is not touched. Returns 1.
  int16_t uf_set_filename(const std::string& as_filename);

  // Cross-reference: one row per whole 512-byte block of the file and the
  // object list. 1 when the file opened (lists empty when it holds no
  // library), k_unicode_format (lists empty) for a library in the Unicode
  // format, k_too_many_blocks (lists empty) for a file of more than
  // k_max_xref_blocks whole blocks (one that grows past them while it is
  // read lists its first k_max_xref_blocks), -1 when the name is empty or
  // the file cannot be opened (the lists keep the rows of the previous load).
  int16_t uf_load_library_xref();
  // The owners of the blocks al_block .. al_block + ai_size - 1, separated by
  // "; " ("read over EOF?" for a block past the last one).
  std::string uf_get_xref_info(int32_t al_block, int16_t ai_size) const;
  // The same text for a run of any length, cut to its first `al_max_length`
  // + 1 bytes: a text longer than `al_max_length` tells the caller that it
  // was cut. A text costs a step for each name it holds (xref_owner_runs,
  // made at the first text after a load), not for each block it spans, so a
  // run over the whole file or far past its end costs no more than its bound.
  // Safe on several threads at once.
  std::string uf_get_xref_info(int32_t al_block, int64_t al_size, size_t al_max_length) const;
  // Finds the library start in the open file: "HDR*" at offset 0 (start left
  // as the caller set it), else the start named by a "TRL*" block in the last
  // 512 bytes. 1 when found, -1 otherwise.
  int16_t uf_load_lib_offset(int16_t a_i_filenum, int32_t& a_l_lib_offset,
                             std::string& a_blb_block);
  // Position of the object named `as_blocktype` in the object list, appended
  // with first block `al_block` when it is not there yet.
  int16_t uf_add_xref_object(const std::string& as_blocktype, int32_t al_block);
  // Appends the version-control records' data (the chain named at offset 284
  // of the file's first block) to `abl_rawdata`: 1; -1 when there is no
  // 512-byte first block or no records; -2, -3, -4 from the data-chain reader;
  // k_unicode_format when the first block is the header of a library in the
  // Unicode format (nothing is appended).
  int16_t uf_load_blocks_of_object_info(std::string& abl_rawdata);
  // Entry dump: walks the directory tree from the library start + 1024 in
  // pre-order and lists every entry. 1 when the file was read (the target is
  // reset and, when there are rows, given them); k_unicode_format for a
  // library in the Unicode format (no rows, the target is reset); -1 when
  // the name is empty, the file cannot be opened or the library start is
  // negative (the target is not touched). A null target is skipped.
  //
  // The node buffers of a dump never share a byte of the file: a node that
  // begins inside the bytes another node's buffer holds is skipped, and an
  // entry list ends where another node's buffer begins. The nodes of a sound
  // library never overlap; only a damaged one could otherwise list the same
  // entries over and over.
  int16_t uf_load_library_dump_fast(row_target<s_libentry>* adw_dump);
  // Walks the subtree of the node at `al_offset` into the node collector.
  void uf_load_node(int16_t ai_filenum, int32_t al_offset);
  // The same through the pieces of the open file that the dump reads with.
  void uf_load_node(file_chunks& pieces, int32_t al_offset);
  // Hands the rows of the last cross-reference to the targets (null: skipped):
  // the block rows as a share (row_target::share_rows), the object rows as a
  // copy. Returns 1.
  int16_t uf_get_xref_data(row_target<s_xref_block>* adw_xref_block,
                           row_target<s_xref_libentry>* adw_xref_libentry) const;

  // What the loads leave behind, read by tests and tools.
  const std::vector<s_libentry>& uf_get_libentries() const { return istr_libentry; }
  const std::vector<s_xref_block>& uf_get_xref_blocks() const { return *istr_xref_block; }
  const std::vector<s_xref_libentry>& uf_get_xref_objects() const { return istr_xref_libentry; }
  const unv_node& uf_get_node() const { return inv_node; }

 private:
  // Every whole block of the open file into the block rows; `stored_blocks`:
  // the blocks the file takes on its disk, for which rows are reserved at
  // once (the others as they are read).
  void scan(int16_t file, int64_t stored_blocks);
  // Empties the block rows for a load that expects about `expected` of them:
  // their memory is filled again, unless a target still holds a share of the
  // rows (they stay as they are for it, and the load takes fresh memory) or
  // it is much more than the load needs.
  void reuse_xref_blocks(size_t expected);

  std::string is_filename;
  std::vector<s_libentry> istr_libentry;
  unv_node inv_node;
  // The block rows, shared with the grids that show them (uf_get_xref_data).
  std::shared_ptr<std::vector<s_xref_block>> istr_xref_block =
      std::make_shared<std::vector<s_xref_block>>();
  std::vector<s_xref_libentry> istr_xref_libentry;
  // The owners of the last cross-reference as runs, made at its first owner
  // text (under the mutex; published through the pointer).
  mutable std::mutex owner_runs_mutex_;
  mutable std::unique_ptr<const xref_owner_runs> owner_runs_;
  mutable std::atomic<const xref_owner_runs*> owner_runs_ready_{nullptr};
  std::unordered_set<int32_t> walked_;     // node offsets walked in this dump
  std::map<int64_t, int64_t> node_spans_;  // file bytes [start, end) of its node buffers
};
