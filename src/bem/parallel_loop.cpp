#include "bem/parallel_loop.hpp"

#include <algorithm>
#include <string>

namespace zk {

namespace {

// The loop the calling thread works for, if any.
thread_local loop_stop* t_loop = nullptr;

}  // namespace

void loop_stop::record(std::exception_ptr e) {
  run_stop s;  // a plain stop when even the description cannot be built
  try {
    s = stop_of_exception(e);
  } catch (...) {
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (!first_) first_ = std::move(s);
  requested_.store(true, std::memory_order_relaxed);
}

void loop_stop::end_run_if_failed() {
  if (!requested()) return;
  // Every thread has left the region: the main thread may end the process.
  raise_stop(*first_);
}

bool stop_requested() { return t_loop != nullptr && t_loop->requested(); }

namespace detail {
loop_thread::loop_thread(loop_stop& s) : saved_(t_loop) { t_loop = &s; }
loop_thread::~loop_thread() { t_loop = saved_; }
}  // namespace detail

row_locks::row_locks() {
  for (omp_lock_t& l : locks_) omp_init_lock(&l);
}

row_locks::~row_locks() {
  for (omp_lock_t& l : locks_) omp_destroy_lock(&l);
}

void row_locks::acquire(int r, double& wait) {
  const auto [a, b] = cover(r);
  take(a, wait);
  if (b != a) take(b, wait);
}

void row_locks::release(int r) {
  const auto [a, b] = cover(r);
  if (b != a) omp_unset_lock(&locks_[b]);
  omp_unset_lock(&locks_[a]);
}

// The locks of rows r to r + 3, lower index first.
std::pair<int, int> row_locks::cover(int r) {
  const int first = std::max(r, 1);
  const int a = ((first - 1) / kRowsPerStripe) % kLocks, b = ((first + 2) / kRowsPerStripe) % kLocks;
  return {std::min(a, b), std::max(a, b)};
}

void row_locks::take(int k, double& wait) {
  if (omp_test_lock(&locks_[k])) return;
  const double t0 = omp_get_wtime();
  omp_set_lock(&locks_[k]);
  wait += omp_get_wtime() - t0;
}

row_locks& assembly_row_locks() {
  static row_locks locks;
  return locks;
}

}  // namespace zk
