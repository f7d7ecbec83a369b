#include "engine/unv_entity.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/file_chunks.h"
#include "engine/unv_long.h"
#include "platform/file/file.h"
#include "platform/file/file_view.h"

namespace {

constexpr int32_t k_block = 512;
constexpr int32_t k_data = 10;       // data bytes start at this block offset
constexpr int32_t k_data_max = 502;  // data bytes a block holds
constexpr int32_t k_head = 30;       // tag, next block, used count, the times at 22 and 26

uint32_t u8_at(std::string_view b, size_t pos) {
  return pos < b.size() ? static_cast<unsigned char>(b[pos]) : 0u;
}
uint32_t u16_at(std::string_view b, size_t pos) {
  return u8_at(b, pos) | u8_at(b, pos + 1) << 8;
}
int32_t s32_at(std::string_view b, size_t pos) {
  return static_cast<int32_t>(u16_at(b, pos) | u16_at(b, pos + 2) << 16);
}

// Follows data chains for the bytes of an entry's data that lie beyond its
// first block. Each block's head (next block, used count) is read once per
// dump, whatever number of chains run through it, and so are the bytes taken
// from a block; a walk asked for again is answered from what it found before.
class chain_walker {
 public:
  chain_walker(file_chunks& reader, int64_t length) : reader_(reader), length_(length) {}

  // The eight bytes at `data_offset` of the data of the chain that starts at
  // `first`, whose first bytes (at least its head, unless the file ends
  // sooner) are `head`. Empty when the chain ends, loops, or meets a block
  // cut by the end of the file before them.
  const std::string& bytes_at(int32_t first, std::string_view head, uint32_t data_offset) {
    const uint64_t key = static_cast<uint64_t>(static_cast<uint32_t>(first)) << 32 | data_offset;
    const auto known = walks_.find(key);
    if (known != walks_.end()) return known->second;
    return walks_.emplace(key, walk(first, head, data_offset)).first->second;
  }

 private:
  struct block_head {
    int32_t next = 0;
    int32_t used = 0;   // data bytes of the block, at most 502
    uint32_t walk = 0;  // the last walk that passed it
  };

  block_head& head_of(int32_t offset, std::string_view known) {
    const auto found = heads_.find(offset);
    if (found != heads_.end()) return found->second;
    char bytes[k_data];
    if (known.size() < static_cast<size_t>(k_data))
      known = std::string_view(bytes, static_cast<size_t>(reader_.at(offset, bytes, k_data)));
    block_head h;
    h.next = s32_at(known, 4);
    h.used = std::min<int32_t>(static_cast<int32_t>(u16_at(known, 8)), k_data_max);
    return heads_.emplace(offset, h).first->second;
  }

  const std::string& piece_at(int64_t position, int32_t size) {
    const int64_t key = position << 4 | size;  // size: 1 to 8
    const auto found = pieces_.find(key);
    if (found != pieces_.end()) return found->second;
    return pieces_.emplace(key, reader_.at(position, size)).first->second;
  }

  std::string walk(int32_t first, std::string_view head, int64_t skip) {
    const uint32_t walk = ++walks_done_;
    std::string out;
    int32_t at = first;
    block_head* h = &head_of(first, head);
    for (int hops = 0; hops < 200; ++hops) {  // a 65,535-byte comment takes 131
      h->walk = walk;
      if (skip < h->used) {
        const int32_t take = static_cast<int32_t>(
            std::min<int64_t>(h->used - skip, 8 - static_cast<int64_t>(out.size())));
        const std::string& piece = piece_at(static_cast<int64_t>(at) + k_data + skip, take);
        // A first block cut by the end of the file: its bytes must not be
        // joined with those of the next block.
        if (static_cast<int32_t>(piece.size()) < take) return {};
        out += piece;
        if (out.size() >= 8) return out;
        skip = 0;
      } else {
        skip -= h->used;
      }
      const int32_t next = h->next;
      // A block of the chain counts only when it is whole.
      if (next <= 0 || static_cast<int64_t>(next) + k_block > length_) return {};
      h = &head_of(next, {});
      if (h->walk == walk) return {};  // the chain has come round to itself
      at = next;
    }
    return {};
  }

  file_chunks& reader_;
  int64_t length_;
  std::unordered_map<int32_t, block_head> heads_;
  std::unordered_map<int64_t, std::string> pieces_;
  std::unordered_map<uint64_t, std::string> walks_;
  uint32_t walks_done_ = 0;
};

// The comment of `len` bytes at `position`, up to its first NUL. The comments
// of a dump together take no more bytes than the file has (`left` counts them
// down): in a sound library each comment lies in its own entry's data, so
// only a damaged one gets there (thousands of entries that name one block
// with a long comment, say). A comment that no longer fits keeps what does,
// followed by " [cut]".
std::string comment_at(file_chunks& reader, int64_t position, int32_t len, int64_t& left) {
  std::string text = reader.at(position, static_cast<int32_t>(std::min<int64_t>(len, left + 1)));
  text.resize(std::min(text.find('\0'), text.size()));
  if (static_cast<int64_t>(text.size()) <= left) {
    left -= static_cast<int64_t>(text.size());
    return text;
  }
  text.resize(static_cast<size_t>(left));
  left = 0;
  return text.empty() ? std::string("[cut]") : text + " [cut]";
}

}  // namespace

void unv_entity::uf_parse_entry_information(int16_t ai_filenum,
                                            std::vector<s_libentry>& astr_libentry) {
  file_chunks reader(ai_filenum);
  uf_parse_entry_information(reader, astr_libentry);
}

void unv_entity::uf_parse_entry_information(file_chunks& reader,
                                            std::vector<s_libentry>& astr_libentry) {
  unv_long value;
  const int64_t length = std::max<int64_t>(reader.size(), 0);
  chain_walker chains(reader, length);
  int64_t comment_bytes_left = length;
  // The blocks are read in file order: the rows come out the same whatever
  // the order, and the file is read forwards.
  std::vector<std::pair<int32_t, size_t>> order(astr_libentry.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = {astr_libentry[i].ul_offset, i};
  if (!std::is_sorted(order.begin(), order.end())) std::sort(order.begin(), order.end());
  // The block's head (tag, next block, used count, and the object header's
  // times where an entry without comment keeps them) is all that is read of
  // it, and the comment: the bytes from block offset 10 on, which run on
  // into the bytes that follow the block in the file, up to one stream read
  // from the block. The heads are read a batch at a time, so that the reads
  // from memory overlap; entries that name the same block follow one
  // another and share its head.
  constexpr size_t k_batch = 64;
  int64_t batch_at[k_batch];
  int32_t batch_got[k_batch];
  char heads[k_batch * k_head];
  char times_bytes[8];
  size_t head_index = 0;  // the batch's head of the current row
  size_t batch_end = 0;   // the first row of `order` past the batch
  for (size_t k = 0; k < order.size(); ++k) {
    if (k == batch_end) {
      size_t count = 0;
      for (; batch_end < order.size(); ++batch_end) {
        const int32_t at = order[batch_end].first;
        if (at == 0 || (count > 0 && batch_at[count - 1] == at)) continue;
        if (count == k_batch) break;
        batch_at[count++] = at;
      }
      reader.each(batch_at, static_cast<int64_t>(count), k_head, heads, batch_got);
      head_index = 0;
    }
    s_libentry& row = astr_libentry[order[k].second];
    row.i_blocks = 0;
    if (row.ul_offset == 0) continue;
    while (batch_at[head_index] != row.ul_offset) ++head_index;
    const std::string_view head(heads + head_index * k_head,
                                static_cast<size_t>(batch_got[head_index]));
    if (head.size() < 4 || head.substr(0, 4) != "DAT*") continue;

    const bool v500 = row.i_libversion >= 500;
    const bool with_comment = v500 || row.i_libversion == 400;
    const bool with_times = v500 && row.s_filetype == "PCode";
    row.dt_modified.reset();
    row.dt_regenerate.reset();
    if (with_times) {
      const uint16_t comment_len = static_cast<uint16_t>(row.i_comment_len);
      std::string_view times;
      if (comment_len == 0) {
        if (head.size() > 22) times = head.substr(22, 8);
      } else {
        // The object's data, with its header, begins after the comment:
        // mostly still in the first block, read from there; else along the
        // chain.
        const uint32_t skip = comment_len + 12u;
        const uint32_t used = std::min<uint32_t>(u16_at(head, 8), k_data_max);
        if (skip + 8 <= used) {
          const int64_t at = static_cast<int64_t>(row.ul_offset) + k_data + skip;
          if (reader.at(at, times_bytes, 8) == 8) times = std::string_view(times_bytes, 8);
        } else {
          times = chains.bytes_at(row.ul_offset, head, skip);
        }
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
      row.s_comment =
          comment_at(reader, static_cast<int64_t>(row.ul_offset) + k_data, len, comment_bytes_left);
    }
    row.i_blocks = 1;
  }
}

int16_t unv_entity::uf_build_xref_information(std::vector<s_xref_libentry>& astr_xref_libentry,
                                              std::vector<s_xref_block>& astr_xref_block) {
  // Objects are walked from the last to the first, and a walk stops at the
  // first block that a later object (or this walk) already holds: everything
  // behind that block was reached by that later walk too and keeps its owner.
  // So each block is marked once and a loop ends where it closes.
  const int64_t blocks = static_cast<int64_t>(astr_xref_block.size());
  // A byte a block (not a bit): a run's marks then never wait for one another.
  std::vector<uint8_t> held(static_cast<size_t>(blocks), 0);
  for (size_t k = astr_xref_libentry.size(); k-- > 0;) {
    const int16_t id = static_cast<int16_t>(k + 1);
    int64_t block = astr_xref_libentry[k].l_first_block;
    while (block >= 1 && block <= blocks && !held[block - 1]) {
      // A chain mostly runs on to the next block: along such a run the next
      // number is known before its row is read, so the rows of a run are not
      // read one after the other.
      int64_t next;
      for (;;) {
        held[block - 1] = 1;
        s_xref_block& row = astr_xref_block[block - 1];
        row.i_object_idx = id;
        next = row.l_next_block;
        if (next != block + 1 || block >= blocks || held[block]) break;
        ++block;
      }
      block = next;
    }
  }
  return 1;
}
