#include "engine/unv_library.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "engine/file_chunks.h"
#include "engine/unv_block_reader.h"
#include "engine/unv_entity.h"
#include "engine/unv_rawdata_reader.h"
#include "platform/file/file.h"
#include "platform/file/file_identity.h"
#include "platform/file/file_view.h"
#include "platform/memory/large_pages.h"

static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int32_t k_block = 512;
constexpr int32_t k_node = 3072;

inline int32_t s32_fast(const char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);  // the format is little-endian, as is every machine we build for
  return static_cast<int32_t>(v);
}

int32_t s32_at(std::string_view b, size_t pos) {
  if (pos + 4 <= b.size()) return s32_fast(b.data() + pos);
  uint32_t v = 0;
  for (size_t k = 0; k < 4; ++k)
    if (pos + k < b.size())
      v |= static_cast<uint32_t>(static_cast<unsigned char>(b[pos + k])) << (8 * k);
  return static_cast<int32_t>(v);
}

// A stored pointer as a block number: offset / 512 + 1 when positive.
int32_t block_number(int32_t offset) {
  return offset > 0 ? offset / k_block + 1 : offset;
}

// The five kinds of block by their four-character tag; none for a block
// whose first four bytes are no tag.
enum class tag { none, hdr, fre, nod, dat, trl };

constexpr uint32_t tag_word(const char (&t)[5]) {
  return static_cast<uint32_t>(static_cast<unsigned char>(t[0])) |
         static_cast<uint32_t>(static_cast<unsigned char>(t[1])) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[2])) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(t[3])) << 24;
}

// The kind of the block that starts at `b` (at least four bytes).
tag tag_of(const char* b) {
  switch (static_cast<uint32_t>(s32_fast(b))) {
    case tag_word("DAT*"):
      return tag::dat;
    case tag_word("NOD*"):
      return tag::nod;
    case tag_word("FRE*"):
      return tag::fre;
    case tag_word("HDR*"):
      return tag::hdr;
    case tag_word("TRL*"):
      return tag::trl;
    default:
      return tag::none;
  }
}

// The tag of a kind as text, the name of its pseudo-object in the
// cross-reference's object list; empty for none.
const char* tag_text(tag t) {
  switch (t) {
    case tag::hdr:
      return "HDR*";
    case tag::fre:
      return "FRE*";
    case tag::nod:
      return "NOD*";
    case tag::dat:
      return "DAT*";
    case tag::trl:
      return "TRL*";
    case tag::none:
      break;
  }
  return "";
}

// The header block of a library in the Unicode format of PowerBuilder 10 and
// later: "HDR*", then the text "PowerBuilder" in UTF-16 (little-endian).
bool unicode_header(std::string_view block) {
  static constexpr char k_text[] = "P\0o\0w\0e\0r\0B\0u\0i\0l\0d\0e\0r\0";
  constexpr size_t k_text_size = sizeof k_text - 1;
  return block.size() >= 4 + k_text_size && block.substr(0, 4) == "HDR*" &&
         block.substr(4, k_text_size) == std::string_view(k_text, k_text_size);
}

}  // namespace

std::string unv_library::uf_get_filename() const {
  return is_filename;
}

int16_t unv_library::uf_set_filename(const std::string& as_filename) {
  is_filename = as_filename;
  return 1;
}

int16_t unv_library::uf_load_lib_offset(int16_t a_i_filenum, int32_t& a_l_lib_offset,
                                        std::string& a_blb_block) {
  // Only the first 512 bytes of each read are looked at, so only they are read.
  platform::file_seek(a_i_filenum, 0, platform::seek_from::beginning);
  if (platform::file_read(a_i_filenum, a_blb_block, k_block) < k_block) return -1;
  if (a_blb_block.compare(0, 4, "HDR*") == 0) return 1;
  platform::file_seek(a_i_filenum, -k_block, platform::seek_from::end);
  if (platform::file_read(a_i_filenum, a_blb_block, k_block) < k_block) return -1;
  if (a_blb_block.compare(0, 4, "TRL*") != 0) return -1;
  a_l_lib_offset = s32_at(a_blb_block, 4);
  platform::file_seek(a_i_filenum, a_l_lib_offset, platform::seek_from::beginning);
  if (platform::file_read(a_i_filenum, a_blb_block, k_block) < k_block) return -1;
  return 1;
}

void unv_library::uf_load_node(int16_t ai_filenum, int32_t al_offset) {
  file_chunks pieces(ai_filenum);
  uf_load_node(pieces, al_offset);
}

void unv_library::uf_load_node(file_chunks& pieces, int32_t al_offset) {
  // Pre-order (node, left subtree, right subtree) with a stack of its own,
  // so that a deep or looping tree cannot exhaust the call stack.
  const int64_t length = pieces.size();
  std::vector<int32_t> pending{al_offset};
  std::vector<char> scratch(static_cast<size_t>(platform::k_stream_chunk));
  while (!pending.empty()) {
    const int32_t offset = pending.back();
    pending.pop_back();
    if (!walked_.insert(offset).second) continue;
    // A node is all of its 3,072 bytes (a negative offset is no position).
    if (offset < 0 || static_cast<int64_t>(offset) + k_node > length) continue;
    // Bytes another node's buffer holds are no node of their own, and this
    // node's buffer may not run into them.
    const auto after = node_spans_.upper_bound(offset);
    if (after != node_spans_.begin() && std::prev(after)->second > offset) continue;
    const size_t room = static_cast<size_t>(std::min<int64_t>(
        platform::k_stream_chunk, after == node_spans_.end() ? INT64_MAX : after->first - offset));
    // The node's first block, then more only while its entry list runs on,
    // up to one stream read from the node; read into room of the walk's, so
    // that the node's buffer is laid out once, as long as its list.
    size_t had = static_cast<size_t>(pieces.at(offset, scratch.data(), k_block));
    const std::string_view head(scratch.data(), had);
    if (head.size() < 16) continue;
    s_node node;
    node.s_hdr.assign(head.substr(0, std::min<size_t>(head.find('\0'), 4)));
    node.l_left = s32_at(head, 4);
    node.l_parent = s32_at(head, 8);
    node.l_right = s32_at(head, 12);
    if (node.s_hdr != "NOD*") continue;
    had = std::min(had, room);
    bool complete = had >= room;
    size_t end = 0, more = 0;
    for (;;) {
      unv_node::dump_list_extent(std::string_view(scratch.data(), had), complete, end, more);
      if (more == 0) break;
      const size_t target = std::min(std::max(more, had + k_block), room);
      const int32_t want = static_cast<int32_t>(target - had);
      const int32_t got = pieces.at(static_cast<int64_t>(offset) + had, scratch.data() + had, want);
      had += static_cast<size_t>(got);
      complete = got < want || had >= room;
    }
    std::string data(scratch.data(), end);
    if (end > 0) node_spans_.emplace(offset, static_cast<int64_t>(offset) + end);
    inv_node.uf_first_block(std::move(data));
    if (node.l_right > 0) pending.push_back(node.l_right);
    if (node.l_left > 0) pending.push_back(node.l_left);
  }
}

int16_t unv_library::uf_load_library_dump_fast(row_target<s_libentry>* adw_dump) {
  if (is_filename.empty()) return -1;
  const int16_t file = platform::file_open_read(is_filename);
  if (file < 1) return -1;
  inv_node.uf_reset();
  istr_libentry.clear();
  istr_libentry.shrink_to_fit();
  int32_t lib_offset = 0;
  std::string block;
  if (uf_load_lib_offset(file, lib_offset, block) == 1 && unicode_header(block)) {
    platform::file_close(file);
    if (adw_dump) adw_dump->reset();
    return k_unicode_format;
  }
  if (lib_offset < 0) {
    platform::file_close(file);
    return -1;
  }
  walked_.clear();
  node_spans_.clear();
  {
    // One view of the file for the nodes and the first blocks: a page that
    // both touch is mapped once.
    file_chunks pieces(file);
    // A root beyond the 32-bit offsets cannot be reached.
    if (lib_offset <= INT32_MAX - 1024) uf_load_node(pieces, lib_offset + 1024);
    walked_.clear();
    node_spans_.clear();
    inv_node.uf_parse(istr_libentry);
    unv_entity entity;
    entity.uf_parse_entry_information(pieces, istr_libentry);
  }
  platform::file_close(file);
  if (adw_dump) {
    adw_dump->reset();
    if (!istr_libentry.empty()) adw_dump->set_rows(istr_libentry);
  }
  return 1;
}

int16_t unv_library::uf_add_xref_object(const std::string& as_blocktype, int32_t al_block) {
  for (size_t i = 0; i < istr_xref_libentry.size(); ++i)
    if (istr_xref_libentry[i].s_objectname == as_blocktype) return static_cast<int16_t>(i + 1);
  const int16_t id = static_cast<int16_t>(istr_xref_libentry.size() + 1);
  istr_xref_libentry.push_back(s_xref_libentry{id, as_blocktype, al_block});
  return id;
}

void unv_library::reuse_xref_blocks(size_t expected) {
  // A target that holds a share of the rows reads them on another thread
  // (the grid paints while the load runs): they are left alone. The grid lets
  // go of its share before a reload starts, so a reload normally fills the
  // memory of the last one, with no new pages to fault in.
  if (istr_xref_block.use_count() > 1 || istr_xref_block->capacity() > 2 * expected + 4096)
    istr_xref_block = std::make_shared<std::vector<s_xref_block>>();
  else
    istr_xref_block->clear();
}

void unv_library::scan(int16_t file, int64_t stored_blocks) {
  // Every whole block from offset 0 on, in file order. Only the head of a
  // block (tag and pointers) is needed, except for the blocks that join a
  // node buffer; the rows come out as from reads of any size that each start
  // at the first block not yet taken, and a read that fails ends the scan.
  std::vector<s_xref_block>& rows = *istr_xref_block;
  int32_t count = 0;
  tag last = tag::none;
  int32_t seq = 0;
  int16_t pseudo[6] = {};  // object position of each pseudo-object
  // Whether block `t` joins the current node buffer (and so is needed whole).
  auto joins_node = [&](tag t) {
    return t == tag::nod || (last == tag::nod && inv_node.uf_needs_blocks());
  };
  // `b`: the block's first 16 bytes; `whole`: all of it when it joins a node.
  auto take = [&](tag t, const char* b, std::string_view whole) {
    ++count;
    if (t == tag::nod) {
      inv_node.uf_first_block(whole);
      seq = 0;
    } else if (last == tag::nod && !whole.empty()) {
      inv_node.uf_add_block(whole);
    }
    s_xref_block& row = rows.emplace_back();
    row.l_blockid = count;
    if (t != tag::none) {
      last = t;
      row.c_blocktype = b[0];  // the tag's first letter
    }
    switch (t) {
      case tag::dat:
        row.l_next_block = block_number(s32_fast(b + 4));
        break;
      case tag::nod:
        row.l_next_block = block_number(s32_fast(b + 4));
        row.l_next_block2 = block_number(s32_fast(b + 12));
        break;
      case tag::fre:
        row.l_next_block = block_number(s32_fast(b + 4));
        break;
      case tag::trl:
        row.l_next_block2 = block_number(s32_fast(b + 4));
        break;
      case tag::hdr:
      case tag::none:
        break;
    }
    if (t != tag::none && t != tag::dat) {
      int16_t& pos = pseudo[static_cast<int>(t)];
      if (pos == 0) pos = uf_add_xref_object(tag_text(t), count);
      row.i_object_idx = pos;
    }
    if (last == tag::nod) row.i_seq = static_cast<int16_t>(++seq);
  };
  // Rows are reserved for the blocks the file stores, then as further blocks
  // come in (a sparse file's holes, a file that claims more than it holds),
  // never for the length alone: `more` rows now, room for twice the rows at
  // each step, at most `most` in all.
  auto make_room = [&rows](int64_t more, int64_t most) {
    const size_t need = rows.size() + static_cast<size_t>(more);
    if (need <= rows.capacity()) return;
    rows.reserve(std::max(need, std::min(2 * rows.capacity(), static_cast<size_t>(most))));
    platform::advise_large_pages_for(rows);
  };

  constexpr int64_t k_run = 2048;  // blocks per step (1 MiB of file)
  platform::file_view view;
  if (view.open(file)) {
    constexpr int64_t k_head = platform::file_view::k_head;
    // The bound holds also for a file that grew after its length was checked.
    const int64_t total = std::min<int64_t>(view.size() / k_block, k_max_xref_blocks);
    rows.reserve(static_cast<size_t>(std::clamp<int64_t>(stored_blocks, 0, total)));
    platform::advise_large_pages_for(rows);
    alignas(8) char heads[k_run * k_head];
    char whole[k_block];
    for (int64_t first = 0; first < total; first += k_run) {
      const int64_t want = std::min(k_run, total - first);
      const int64_t got = view.copy_heads(first * k_block, k_block, want, heads);
      if (got <= 0) return;
      make_room(got, total);
      for (int64_t k = 0; k < got; ++k) {
        const char* h = heads + k * k_head;
        // Nearly every block is a data block outside a node: its row at once.
        if (last != tag::nod && s32_fast(h) == static_cast<int32_t>(tag_word("DAT*"))) {
          rows.push_back(s_xref_block{++count, 'D', 0, 0, block_number(s32_fast(h + 4)), 0});
          last = tag::dat;
          continue;
        }
        const tag t = tag_of(h);
        std::string_view data;
        if (joins_node(t)) {
          if (view.copy((first + k) * k_block, whole, k_block) != k_block) return;
          data = std::string_view(whole, k_block);
        }
        take(t, h, data);
      }
      if (got < want) return;
    }
    return;
  }
  // Without a view: large sequential reads, cut into blocks in memory.
  const int64_t length = platform::file_seek(file, 0, platform::seek_from::end);
  const int64_t expected = std::min<int64_t>(length > 0 ? length / k_block : 0, k_max_xref_blocks);
  rows.reserve(static_cast<size_t>(std::clamp<int64_t>(stored_blocks, 0, expected)));
  platform::advise_large_pages_for(rows);
  const int64_t chunk = std::clamp<int64_t>(expected / 16, 8, k_run) * k_block;
  std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(chunk)]);
  platform::file_seek(file, 0, platform::seek_from::beginning);
  for (;;) {
    const int64_t got = platform::file_read_bulk(file, buffer.get(), chunk);
    if (got < k_block) break;
    make_room(got / k_block, expected);
    for (int64_t k = 0; k < got / k_block; ++k) {
      if (count == k_max_xref_blocks) return;
      const char* b = buffer.get() + k * k_block;
      const tag t = tag_of(b);
      take(t, b, joins_node(t) ? std::string_view(b, k_block) : std::string_view());
    }
    // A short chunk is the end of the file: its last bytes are no whole block.
    if (got < chunk) break;
  }
}

int16_t unv_library::uf_load_library_xref() {
  if (is_filename.empty()) return -1;
  const int16_t file = platform::file_open_read(is_filename);
  if (file < 1) return -1;
  // The lists change: their owner runs are made again at the next text.
  owner_runs_ready_.store(nullptr, std::memory_order_relaxed);
  owner_runs_.reset();
  const int64_t length = platform::file_seek(file, 0, platform::seek_from::end);
  if (length / k_block > k_max_xref_blocks) {
    // Refused at once: not a row reserved, not a block read.
    platform::file_close(file);
    istr_xref_block = std::make_shared<std::vector<s_xref_block>>();
    istr_xref_libentry.clear();
    return k_too_many_blocks;
  }
  reuse_xref_blocks(static_cast<size_t>(std::max<int64_t>(length, 0) / k_block));
  istr_xref_libentry.clear();
  int32_t lib_offset = 0;
  std::string block;
  const bool found = uf_load_lib_offset(file, lib_offset, block) == 1;
  if (!found || unicode_header(block)) {
    platform::file_close(file);
    istr_xref_block->shrink_to_fit();  // no rows: nothing to keep for the next load
    return found ? k_unicode_format : 1;
  }
  inv_node.uf_reset();
  scan(file, std::max<int64_t>(platform::file_stored_bytes(is_filename), 0) / k_block);
  inv_node.uf_parse_xref(istr_xref_libentry);
  {
    unv_entity entity;
    entity.uf_build_xref_information(istr_xref_libentry, *istr_xref_block);
  }
  platform::file_close(file);
  return 1;
}

int16_t unv_library::uf_get_xref_data(row_target<s_xref_block>* adw_xref_block,
                                      row_target<s_xref_libentry>* adw_xref_libentry) const {
  if (adw_xref_block) adw_xref_block->share_rows(istr_xref_block);
  if (adw_xref_libentry) adw_xref_libentry->set_rows(istr_xref_libentry);
  return 1;
}

std::string unv_library::uf_get_xref_info(int32_t al_block, int16_t ai_size) const {
  // At most 32,766 parts: no bound needed.
  return uf_get_xref_info(al_block, int64_t{ai_size}, std::string::npos - 1);
}

std::string unv_library::uf_get_xref_info(int32_t al_block, int64_t al_size,
                                          size_t al_max_length) const {
  const xref_owner_runs* runs = owner_runs_ready_.load(std::memory_order_acquire);
  if (!runs) {
    std::lock_guard lock(owner_runs_mutex_);
    if (!owner_runs_)
      owner_runs_ = std::make_unique<xref_owner_runs>(*istr_xref_block, istr_xref_libentry);
    runs = owner_runs_.get();
    owner_runs_ready_.store(runs, std::memory_order_release);
  }
  return runs->text(al_block, al_size, al_max_length);
}

int16_t unv_library::uf_load_blocks_of_object_info(std::string& abl_rawdata) {
  int32_t first = 0;
  {
    unv_block_reader reader;
    reader.uf_set_filename(is_filename);
    const std::string header = reader.uf_read_block(0);
    if (header.size() < static_cast<size_t>(k_block)) return -1;
    if (unicode_header(header)) return k_unicode_format;
    first = s32_at(header, 284);  // the length at 288 is not needed: the chain's end decides
  }
  unv_rawdata_reader raw;
  return raw.uf_get_data(is_filename, first, abl_rawdata);
}
