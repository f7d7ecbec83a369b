#include "platform/file/file_view.h"

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {

namespace detail {
// The descriptor behind a file number (file.cpp), -1 for none.
int descriptor(int16_t filenum);
void count_bytes(int64_t bytes);
void count_read(int64_t bytes);
}  // namespace detail

namespace {

// Windows are aligned to their size; a window maps a margin past its end so
// that a piece that starts in it never needs the next one.
constexpr int64_t k_margin = int64_t{64} << 10;
// The size of each read that brings a file in: reads of 128 KiB keep the
// system's read-ahead streaming; larger ones make it wait between them.
constexpr int64_t k_read_in = int64_t{128} << 10;

// A copy from mapped pages that are gone (the file was cut shorter) raises
// SIGBUS. While a guarded copy runs, the handler jumps back out of it; any
// other SIGBUS goes to the handler that was there before.
thread_local sigjmp_buf* volatile t_guard = nullptr;
std::atomic<bool> g_disabled{false};  // set by tests, read by loads on any thread
struct sigaction g_previous {};
std::once_flag g_installed;

void on_sigbus(int, siginfo_t*, void*) {
  if (sigjmp_buf* guard = t_guard) {
    t_guard = nullptr;
    siglongjmp(*guard, 1);
  }
  // Not ours: put the previous handler back; the access faults again under it.
  sigaction(SIGBUS, &g_previous, nullptr);
}

void install_guard() {
  std::call_once(g_installed, [] {
    struct sigaction sa {};
    sa.sa_sigaction = on_sigbus;
    // SA_NODEFER: the jump out of the handler leaves SIGBUS unblocked.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, &g_previous);
  });
}

// Runs `copy`, a copy from the mapped pages; false instead of a crash when
// pages have gone missing under it.
template <class Copy>
bool guarded(Copy&& copy) {
  sigjmp_buf guard;
  if (sigsetjmp(guard, 0) != 0) return false;
  t_guard = &guard;
  // The handler reads t_guard: keep the stores on both sides of the copy.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  copy();
  std::atomic_signal_fence(std::memory_order_seq_cst);
  t_guard = nullptr;
  return true;
}

// Copies the first 16 bytes of each of `count` blocks `stride` apart into
// `dst`, packed. A fixed size: two moves a block, no call.
void copy_heads_packed(char* dst, const char* src, int64_t stride, int64_t count) {
  constexpr size_t head = file_view::k_head;
  for (int64_t k = 0; k < count; ++k) std::memcpy(dst + k * head, src + k * stride, head);
}

// Copies `n[k]` bytes from src + at[k] to dst + k * stride for each k.
void copy_spread(char* dst, int64_t stride, const char* src, const int64_t* at, const int64_t* n,
                 int64_t count) {
  for (int64_t k = 0; k < count; ++k)
    std::memcpy(dst + k * stride, src + at[k], static_cast<size_t>(n[k]));
}

}  // namespace

// Reads [from, end) of a file in order, on a thread of its own, so that the
// pages come into memory at the speed of the disk while the view's owner
// copies what has come in already. Reads through a descriptor of its own, so
// that it never depends on the file number staying open; like every
// descriptor of ours, no program started meanwhile inherits it.
class file_view::stream {
 public:
  stream(int fd, int64_t from, int64_t end) : from_(from), fd_(::fcntl(fd, F_DUPFD_CLOEXEC, 0)) {
    done_ = from;
    // Without a descriptor or a thread, the copies fault the pages in.
    if (fd_ >= 0) {
      try {
        worker_ = std::thread([this, end] { run(end); });
        return;
      } catch (const std::system_error&) {
      }
    }
    ended_ = true;
  }
  ~stream() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  stream(const stream&) = delete;
  stream& operator=(const stream&) = delete;

  int64_t from() const { return from_; }
  // Waits until the bytes before `upto` have come in, or the reads have ended
  // (at the end of the file, which may have shrunk, or on an error).
  void wait_for(int64_t upto) {
    if (done_.load(std::memory_order_acquire) >= upto) return;
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return done_.load(std::memory_order_acquire) >= upto || ended_; });
  }

 private:
  void run(int64_t end) {
    std::unique_ptr<char[]> buffer(new char[static_cast<size_t>(k_read_in)]);
    int64_t at = from_;
    while (at < end && !stop_.load(std::memory_order_relaxed)) {
      const ssize_t got =
          ::pread(fd_, buffer.get(), static_cast<size_t>(std::min(k_read_in, end - at)), at);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      detail::count_read(got);
      at += got;
      {
        std::lock_guard lock(mutex_);
        done_.store(at, std::memory_order_release);
      }
      arrived_.notify_all();
    }
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    arrived_.notify_all();
  }

  const int64_t from_;
  const int fd_;
  std::atomic<int64_t> done_{0};
  std::atomic<bool> stop_{false};
  bool ended_ = false;  // guarded by mutex_
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::thread worker_;
};

file_view::file_view(int64_t window) : window_bytes_(window) {}

file_view::~file_view() {
  stream_.reset();
  unmap();
}

void file_view::unmap() {
  if (window_) munmap(window_, static_cast<size_t>(window_size_));
  window_ = nullptr;
  window_size_ = 0;
}

bool file_view::open(int16_t filenum) {
  stream_.reset();
  unmap();
  fd_ = -1;
  size_ = 0;
  const int fd = detail::descriptor(filenum);
  struct stat st {};
  if (g_disabled.load(std::memory_order_relaxed) || fd < 0 || fstat(fd, &st) != 0 ||
      !S_ISREG(st.st_mode) || st.st_size <= 0)
    return false;
  install_guard();
  fd_ = fd;
  size_ = st.st_size;
  piece_known_.assign(static_cast<size_t>((size_ + k_piece - 1) / k_piece), false);
  return true;
}

void file_view::bring_in(int64_t offset, int64_t n) {
  const int64_t end = std::min(offset + n, size_);
  for (int64_t p = offset / k_piece; p * k_piece < end; ++p) {
    const int64_t begin = p * k_piece;
    // Bytes that the stream reads: they are there once it has passed them.
    if (stream_ && std::max(begin, offset) >= stream_->from()) return stream_->wait_for(end);
    if (piece_known_[static_cast<size_t>(p)]) continue;
    const int64_t piece_end = std::min(begin + k_piece, size_);
    switch (in_memory(begin, piece_end)) {
      case presence::unknown:
        continue;  // asked again when the window holds all of it
      case presence::absent:
        if (!stream_) {
          // The first piece not in memory: the rest of the file most likely
          // is not either.
          stream_ = std::make_unique<stream>(fd_, begin, size_);
          return stream_->wait_for(end);
        }
        [[fallthrough]];
      case presence::gaps:
        read_in(begin, piece_end);
        break;
      case presence::present:
        break;
    }
    piece_known_[static_cast<size_t>(p)] = true;
  }
}

file_view::presence file_view::in_memory(int64_t begin, int64_t end) {
  static const int64_t page = sysconf(_SC_PAGESIZE);
  // Only what the window maps can be asked about; a piece that runs past it
  // (only a window's margin, or a window smaller than a piece) is told by
  // the part that it maps.
  const bool whole = begin >= window_offset_ && end <= window_offset_ + window_size_;
  begin = std::max(begin, window_offset_);
  end = std::min(end, window_offset_ + window_size_);
  if (end <= begin) return presence::unknown;
  const size_t pages = static_cast<size_t>((end - begin + page - 1) / page);
  pages_.resize(pages);
  // No answer (the system cannot tell): leave it to the page faults.
  if (mincore(window_ + (begin - window_offset_), static_cast<size_t>(end - begin),
              pages_.data()) != 0)
    return presence::present;
  size_t missing = 0;
  for (unsigned char v : pages_) missing += !(v & 1);
  if (missing == 0) return whole ? presence::present : presence::unknown;
  return missing * 4 >= pages ? presence::absent : presence::gaps;
}

void file_view::read_in(int64_t begin, int64_t end) {
  if (!scratch_) scratch_.reset(new char[static_cast<size_t>(k_read_in)]);
  for (int64_t at = begin; at < end;) {
    const ssize_t got =
        pread(fd_, scratch_.get(), static_cast<size_t>(std::min(k_read_in, end - at)), at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // the copies find out what is wrong
    detail::count_read(got);
    at += got;
  }
}

bool file_view::cover(int64_t offset, int64_t n) {
  if (window_ && offset >= window_offset_ && offset + n <= window_offset_ + window_size_)
    return true;
  unmap();
  const int64_t base = offset / window_bytes_ * window_bytes_;
  const int64_t length = std::min(window_bytes_ + k_margin, size_ - base);
  if (length <= 0 || offset + n > base + length) return false;
  void* p = mmap(nullptr, static_cast<size_t>(length), PROT_READ, MAP_SHARED, fd_, base);
  if (p == MAP_FAILED) return false;
  window_ = static_cast<char*>(p);
  window_offset_ = base;
  window_size_ = length;
  return true;
}

int64_t file_view::copy(int64_t offset, char* dst, int64_t n) {
  if (fd_ < 0 || offset < 0 || offset >= size_ || n <= 0) return 0;
  n = std::min(n, size_ - offset);
  int64_t done = 0;
  while (done < n) {
    const int64_t at = offset + done;
    const int64_t piece = std::min(n - done, k_margin);
    if (!cover(at, piece)) return done > 0 ? done : -1;
    bring_in(at, piece);
    const char* src = window_ + (at - window_offset_);
    if (!guarded([=] { std::memcpy(dst + done, src, static_cast<size_t>(piece)); })) return -1;
    done += piece;
  }
  detail::count_bytes(done);
  return done;
}

int64_t file_view::copy_heads(int64_t offset, int64_t stride, int64_t count, char* dst) {
  if (fd_ < 0 || offset < 0 || stride < k_head || count <= 0) return 0;
  count = std::min(count, (size_ - offset) / stride);
  int64_t done = 0;
  while (done < count) {
    const int64_t at = offset + done * stride;
    // As many blocks as the window that holds `at` has whole.
    if (!cover(at, stride)) return -1;
    const int64_t in_window = (window_offset_ + window_size_ - at) / stride;
    const int64_t take = std::min(count - done, in_window);
    bring_in(at, (take - 1) * stride + k_head);
    const char* src = window_ + (at - window_offset_);
    if (!guarded([=] { copy_heads_packed(dst + done * k_head, src, stride, take); })) return -1;
    done += take;
  }
  detail::count_bytes(done * k_head);
  return done;
}

void file_view::copy_each(const int64_t* offsets, int64_t count, int64_t n, char* dst,
                          int64_t* got) {
  constexpr int64_t k_run = 64;
  int64_t at[k_run];
  int64_t k = 0;
  while (k < count) {
    const int64_t first = offsets[k];
    const int64_t first_n = first >= 0 && first < size_ ? std::min(n, size_ - first) : 0;
    if (fd_ < 0 || first_n <= 0 || n > k_margin || !cover(first, first_n)) {
      got[k] = copy(first, dst + k * n, n);
      ++k;
      continue;
    }
    // The offsets that follow whose bytes lie in this window too.
    int64_t end = k;
    int64_t bytes = 0;
    while (end < count && end - k < k_run) {
      const int64_t o = offsets[end];
      if (o < window_offset_ || o >= size_) break;
      const int64_t m = std::min(n, size_ - o);
      if (o + m > window_offset_ + window_size_) break;
      bring_in(o, m);
      at[end - k] = o - window_offset_;
      got[end] = m;
      bytes += m;
      ++end;
    }
    if (!guarded([&] { copy_spread(dst + k * n, n, window_, at, got + k, end - k); })) {
      // The file has shrunk: find out which of them are gone.
      for (int64_t j = k; j < end; ++j) got[j] = copy(offsets[j], dst + j * n, n);
    } else {
      detail::count_bytes(bytes);
    }
    k = end;
  }
}

namespace file_view_testing {
void set_disabled(bool disabled) {
  g_disabled.store(disabled, std::memory_order_relaxed);
}
}  // namespace file_view_testing

}  // namespace platform
