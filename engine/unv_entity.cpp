#include "engine/unv_entity.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <unordered_set>

#include "engine/file_chunks.h"
#include "engine/unv_long.h"
#include "platform/file/file.h"
#include "platform/file/file_view.h"

namespace {

constexpr int32_t k_block = 512;
constexpr int32_t k_data = 10;       // data bytes start at this block offset
constexpr int32_t k_data_max = 502;  // data bytes a block holds
constexpr int32_t k_head = 30;       // tag, next block, used count, the times at 22 and 26

uint32_t u8_at(const std::string& b, size_t pos) {
  return pos < b.size() ? static_cast<unsigned char>(b[pos]) : 0u;
}
uint32_t u16_at(const std::string& b, size_t pos) {
  return u8_at(b, pos) | u8_at(b, pos + 1) << 8;
}
int32_t s32_at(const std::string& b, size_t pos) {
  return static_cast<int32_t>(u16_at(b, pos) | u16_at(b, pos + 2) << 16);
}

// The eight bytes at `data_offset` of an entry's data, following its data
// chain from the first block at `first` (whose head, 10 bytes or more, is
// `head`). Empty when the chain ends (or loops) before them.
std::string chain_bytes(file_chunks& reader, int32_t first, std::string head, int64_t data_offset) {
  std::string out;
  std::unordered_set<int32_t> seen{first};
  int32_t at = first;
  int64_t skip = data_offset;
  for (int hops = 0; hops < 200; ++hops) {  // a 65,535-byte comment takes 131
    const int64_t used = std::min<int64_t>(u16_at(head, 8), k_data_max);
    if (skip < used) {
      const int64_t take = std::min<int64_t>(used - skip, 8 - static_cast<int64_t>(out.size()));
      const std::string piece =
          reader.at(static_cast<int64_t>(at) + k_data + skip, static_cast<int32_t>(take));
      // A first block cut by the end of the file: its bytes must not be
      // joined with those of the next block.
      if (static_cast<int64_t>(piece.size()) < take) return {};
      out += piece;
      if (out.size() >= 8) return out;
      skip = 0;
    } else {
      skip -= used;
    }
    const int32_t next = s32_at(head, 4);
    if (next <= 0 || !seen.insert(next).second) return {};
    // A block of the chain counts only when it is whole.
    if (reader.at(static_cast<int64_t>(next) + k_block - 1, 1).empty()) return {};
    head = reader.at(next, k_data);
    at = next;
  }
  return {};
}

}  // namespace

void unv_entity::uf_parse_entry_information(int16_t ai_filenum,
                                            std::vector<s_libentry>& astr_libentry) {
  unv_long value;
  file_chunks reader(ai_filenum);
  // The blocks are read in file order: the rows come out the same whatever
  // the order, and the file is read forwards.
  std::vector<std::pair<int32_t, size_t>> order(astr_libentry.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = {astr_libentry[i].ul_offset, i};
  if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
  for (size_t k = 0; k < order.size(); ++k) {
    // Ask for the head a few entries ahead while this one is worked on.
    if (k + 16 < order.size()) reader.prefetch(order[k + 16].first);
    s_libentry& row = astr_libentry[order[k].second];
    row.i_blocks = 0;
    if (row.ul_offset == 0) continue;
    // The block's head (tag, next block, used count, and the object header's
    // times where an entry without comment keeps them) is all that is read of
    // it, and the comment: the bytes from block offset 10 on, which run on
    // into the bytes that follow the block in the file, up to one stream
    // read from the block.
    char head_bytes[k_head];
    const std::string_view head(head_bytes,
                                static_cast<size_t>(reader.at(row.ul_offset, head_bytes, k_head)));
    if (head.size() < 4 || head.substr(0, 4) != "DAT*") continue;

    const bool v500 = row.i_libversion >= 500;
    const bool with_comment = v500 || row.i_libversion == 400;
    const bool with_times = v500 && row.s_filetype == "PCode";
    row.dt_modified.reset();
    row.dt_regenerate.reset();
    if (with_times) {
      const uint16_t comment_len = static_cast<uint16_t>(row.i_comment_len);
      std::string times;
      if (comment_len == 0) {
        times = head.size() > 22 ? std::string(head.substr(22, 8)) : std::string();
      } else {
        // The object's data, with its header, begins after the comment.
        times = chain_bytes(reader, row.ul_offset, std::string(head), comment_len + 12);
      }
      if (!times.empty()) {
        value.uf_set_reverse_from_blob(times, 1);
        row.dt_modified = value.uf_get_datetime();
        value.uf_set_reverse_from_blob(times, 5);
        row.dt_regenerate = value.uf_get_datetime();
      }
    }
    if (with_comment && row.i_comment_len >= 1) {
      const int32_t len = std::min<int32_t>(row.i_comment_len, platform::k_stream_chunk - k_data);
      row.s_comment = reader.at(static_cast<int64_t>(row.ul_offset) + k_data, len);
      const size_t nul = row.s_comment.find('\0');
      if (nul != std::string::npos) row.s_comment.resize(nul);
    }
    row.i_blocks = 1;
  }
}

int16_t unv_entity::uf_build_xref_information(std::vector<s_xref_libentry>& astr_xref_libentry,
                                              std::vector<s_xref_block>& astr_xref_block) {
  std::vector<int32_t> next(astr_xref_block.size());
  for (size_t i = 0; i < next.size(); ++i) next[i] = astr_xref_block[i].l_next_block;
  return uf_build_xref_information(astr_xref_libentry, astr_xref_block, next);
}

int16_t unv_entity::uf_build_xref_information(std::vector<s_xref_libentry>& astr_xref_libentry,
                                              std::vector<s_xref_block>& astr_xref_block,
                                              const std::vector<int32_t>& next) {
  // Objects are walked from the last to the first, and a walk stops at the
  // first block that a later object (or this walk) already holds: everything
  // behind that block was reached by that later walk too and keeps its owner.
  // So each block is marked once and a loop ends where it closes. The walks
  // run over the compact list of next-block numbers.
  const int64_t blocks = static_cast<int64_t>(std::min(astr_xref_block.size(), next.size()));
  std::vector<bool> held(static_cast<size_t>(blocks), false);
  for (size_t k = astr_xref_libentry.size(); k-- > 0;) {
    const int16_t id = static_cast<int16_t>(k + 1);
    int64_t block = astr_xref_libentry[k].l_first_block;
    while (block >= 1 && block <= blocks && !held[block - 1]) {
      held[block - 1] = true;
      astr_xref_block[block - 1].i_object_idx = id;
      block = next[block - 1];
    }
  }
  return 1;
}
