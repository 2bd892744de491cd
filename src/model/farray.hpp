// Fortran-ordered arrays of the shared model.
//
// Every array of the model is indexed 1-based and stored with the first
// index varying fastest, so that an entry such as ke(m, p, s) or bc(4*(j-1)+k, e)
// is written in the code exactly as in the formulas of the method.  Arrays
// are created once, zero-filled, and live until the process ends.
#pragma once

#include <array>
#include <cassert>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

namespace zk {

// Ending of the run when an array cannot be created (see alloc_fail.cpp).
[[noreturn]] void alloc_overflow();
[[noreturn]] void alloc_out_of_memory(const char* reason);
[[noreturn]] void alloc_twice(const char* name);

// Number of elements of an allocation whose byte size is representable.
inline constexpr std::int64_t kMaxElements = (std::int64_t{1} << 60) - 1;

template <class T, int R>
class farray {
  static_assert(R >= 1 && R <= 4, "rank 1 to 4");

 public:
  farray() = default;
  farray(const farray&) = delete;
  farray& operator=(const farray&) = delete;
  farray(farray&&) noexcept = default;
  farray& operator=(farray&&) noexcept = default;

  // Creates the array with the given extents (negative extents count as 0),
  // zero-filled.  `name` is used in the message of a second allocation.
  template <class... E>
  void allocate(const char* name, E... ext) {
    static_assert(sizeof...(E) == R, "one extent per dimension");
    if (data_) alloc_twice(name);
    std::int64_t e[R] = {static_cast<std::int64_t>(ext)...};
    std::int64_t total = 1;
    bool overflow = false;
    for (int d = 0; d < R; ++d) {
      if (e[d] < 0) e[d] = 0;
      ext_[d] = e[d];
      if (e[d] != 0 && total > kMaxElements / e[d]) overflow = true;
      total = overflow ? total : total * e[d];
    }
    if (overflow || total > kMaxElements) alloc_overflow();
    size_ = total;
    stride_[0] = 1;
    for (int d = 1; d < R; ++d) stride_[d] = stride_[d - 1] * ext_[d - 1];
    T* p = static_cast<T*>(std::calloc(static_cast<std::size_t>(total > 0 ? total : 1), sizeof(T)));
    if (!p) alloc_out_of_memory(std::strerror(ENOMEM));
    static_assert(std::is_trivially_copyable_v<T>, "zero-filled storage needs trivial types");
    data_.reset(p);
  }

  // Releases the array (only the per-call work arrays are ever released).
  void release() {
    data_.reset();
    size_ = 0;
    ext_.fill(0);
  }

  bool allocated() const { return static_cast<bool>(data_); }
  std::int64_t size() const { return size_; }
  std::int64_t extent(int d) const { return ext_[d - 1]; }  // d is 1-based
  T* data() { return data_.get(); }
  const T* data() const { return data_.get(); }

  void fill(const T& v) {
    for (std::int64_t i = 0; i < size_; ++i) data_.get()[i] = v;
  }

  // 1-based, column-major element access.
  template <class... I>
  T& operator()(I... idx) {
    return data_.get()[offset(idx...)];
  }
  template <class... I>
  const T& operator()(I... idx) const {
    return data_.get()[offset(idx...)];
  }

  // Pointer to entry (idx...): the start of a column handed to a routine
  // that works on a contiguous section.
  template <class... I>
  T* at(I... idx) {
    return data_.get() + offset(idx...);
  }

  // True when (idx...) lies inside the extents.
  template <class... I>
  bool in_bounds(I... idx) const {
    static_assert(sizeof...(I) == R);
    std::int64_t i[R] = {static_cast<std::int64_t>(idx)...};
    for (int d = 0; d < R; ++d)
      if (i[d] < 1 || i[d] > ext_[d]) return false;
    return data_ != nullptr;
  }

 private:
  template <class... I>
  std::int64_t offset(I... idx) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    std::int64_t i[R] = {static_cast<std::int64_t>(idx)...};
    std::int64_t off = 0;
    for (int d = 0; d < R; ++d) {
      assert(i[d] >= 1 && i[d] <= ext_[d]);
      off += (i[d] - 1) * stride_[d];
    }
    return off;
  }

  struct free_deleter {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, free_deleter> data_;
  std::array<std::int64_t, R> ext_{};
  std::array<std::int64_t, R> stride_{};
  std::int64_t size_ = 0;
};

// Small fixed-size 1-based column-major matrix for element blocks and the
// like, held by value (thread-private scratch, no allocation).
template <class T, int M, int N = 1>
struct fmat {
  T v[M * N]{};
  T& operator()(int i, int j = 1) { return v[(j - 1) * M + (i - 1)]; }
  const T& operator()(int i, int j = 1) const { return v[(j - 1) * M + (i - 1)]; }
  T* data() { return v; }
  const T* data() const { return v; }
  void zero() {
    for (auto& a : v) a = T{};
  }
};

}  // namespace zk
