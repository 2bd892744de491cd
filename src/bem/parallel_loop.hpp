// The machinery shared by the parallel loops of the assembly (the
// boundary-element loop over the contours of a domain and the load-line
// loop over its piles, both handed out element by element):
//
//  * `parallel_loop` runs the iterations of a loop on the default number of
//    threads, handed out one at a time as threads become free, and makes an
//    error stop inside an iteration end the run cleanly;
//  * `parallel_pieces` runs groups of pieces (the elements of a contour or
//    of a load line) through one such loop, with a call at the start and at
//    the end of every group (its progress lines);
//  * `row_locks` serialise the additions into the rows of the system.
//
// Error stops inside a loop.  Ending the process on a worker thread would
// run the static destructors and free the model while the other threads
// still integrate over it.  Inside `parallel_loop` every stop of
// model/stop.hpp (and a failed allocation, std::bad_alloc, or any other
// exception) is caught at the end of its iteration instead:
//  1. the first failure of the loop is kept, later ones (on other threads)
//     are dropped, so its message is printed exactly once and never mixed
//     with another thread's;
//  2. the other threads take no further iteration and may leave the one
//     they are in early by testing `stop_requested()` (per element, say);
//  3. once every thread has left the loop, the calling (main) thread prints
//     the kept message and ends the run with its status (1 for every error
//     stop).  Nothing after the loop runs, so no half-assembled system is
//     solved and nothing of the frequency is written.
// Routines that can stop inside a loop should pass their message lines to
// `stop_run(lines)` rather than print them first (model/stop.hpp); lines
// printed before a plain `stop_run()` still appear, but two threads failing
// at once could print theirs both.  Progress lines are printed live as
// usual.  Locks must be held only through `row_locks::hold`, so that a stop
// raised while holding them releases them on its way out.
#pragma once

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/stop.hpp"

namespace zk {

// The stop state of one run of a parallel loop.
class loop_stop {
 public:
  bool requested() const { return requested_.load(std::memory_order_relaxed); }
  // Keeps the failure the exception describes when it is the first one.
  void record(std::exception_ptr e);
  // On the calling thread after the loop: when a failure was kept, prints
  // it and ends the run.
  void end_run_if_failed();

 private:
  std::atomic<bool> requested_{false};
  std::mutex mutex_;
  std::optional<run_stop> first_;
};

// True when the loop that the calling thread works for has met an error
// stop: the thread should leave its iteration.  False outside a loop.
bool stop_requested();

namespace detail {
// Marks the calling thread as a worker of `s` for the region: its stops are
// thrown, and `stop_requested()` answers for `s`.
class loop_thread {
 public:
  explicit loop_thread(loop_stop& s);
  ~loop_thread();
  loop_thread(const loop_thread&) = delete;
  loop_thread& operator=(const loop_thread&) = delete;

 private:
  deferred_stops deferred_;
  loop_stop* saved_;
};
}  // namespace detail

// Runs body(work, i) for i = first to last on the default number of
// threads, one iteration handed out at a time.  Each thread first builds
// its private work area with make_work() (a failure there is an error stop
// like any other) and keeps it for all the iterations it takes.  Returns
// when every iteration is done; ends the run after the loop when an
// iteration or a work area failed (see above).
template <class MakeWork, class Body>
void parallel_loop(int first, int last, MakeWork make_work, Body body) {
  using work_t = std::invoke_result_t<MakeWork&>;
  loop_stop stop;
#pragma omp parallel
  {
    detail::loop_thread marked(stop);
    std::optional<work_t> work;
    try {
      work.emplace(make_work());
    } catch (...) {
      stop.record(std::current_exception());
    }
#pragma omp for schedule(dynamic, 1)
    for (int i = first; i <= last; ++i) {
      if (stop.requested()) continue;
      try {
        body(*work, i);
      } catch (...) {
        stop.record(std::current_exception());
      }
    }
  }
  stop.end_run_if_failed();
}

// The same without a per-thread work area: body(i).
template <class Body>
void parallel_loop(int first, int last, Body body) {
  struct none {};
  parallel_loop(first, last, [] { return none{}; }, [&body](none&, int i) { body(i); });
}

// Work made of groups (the contours of a domain, or its load lines), each
// split into pieces (their elements), run on the default number of threads.
// The pieces of all groups form one queue, handed out one at a time in
// order of group and piece, so that any model keeps every thread busy to
// the end however few groups it has.  `begin(g)` is called once per group,
// by the thread that starts its first piece, before that piece's work;
// `end(g)` once, by the thread that finishes its last piece, after every
// piece of the group is done (never when a stop cut the group short).
// pieces[g - 1] is the number of pieces of group g = 1, 2, ...; a group of
// none still gets one turn, which calls begin and end only.  body(work, g,
// k) does piece k = 1 to pieces[g - 1] of group g with the thread's work
// area.  Error stops are those of parallel_loop.
template <class MakeWork, class Begin, class Body, class End>
void parallel_pieces(const std::vector<int>& pieces, MakeWork make_work, Begin begin, Body body, End end) {
  const int ngroups = static_cast<int>(pieces.size());
  std::vector<std::pair<int, int>> queue;  // (group, piece); piece 0: a group without pieces
  for (int g = 1; g <= ngroups; ++g) {
    if (pieces[static_cast<std::size_t>(g - 1)] <= 0) queue.emplace_back(g, 0);
    for (int k = 1; k <= pieces[static_cast<std::size_t>(g - 1)]; ++k) queue.emplace_back(g, k);
  }
  std::unique_ptr<std::atomic<bool>[]> started(new std::atomic<bool>[static_cast<std::size_t>(ngroups) + 1]);
  std::unique_ptr<std::atomic<int>[]> left(new std::atomic<int>[static_cast<std::size_t>(ngroups) + 1]);
  for (int g = 1; g <= ngroups; ++g) {
    started[static_cast<std::size_t>(g)] = false;
    left[static_cast<std::size_t>(g)] = std::max(1, pieces[static_cast<std::size_t>(g - 1)]);
  }
  parallel_loop(1, static_cast<int>(queue.size()), make_work, [&](auto& work, int i) {
    const auto [g, k] = queue[static_cast<std::size_t>(i - 1)];
    if (!started[static_cast<std::size_t>(g)].exchange(true)) begin(g);
    if (k > 0) body(work, g, k);
    if (--left[static_cast<std::size_t>(g)] == 0) end(g);
  });
}

// Locks of the additions into amat / bmat, one per stripe of four rows
// (stripes share the locks cyclically).  An addition for one collocation
// point touches only the four rows from its first row, which lie in at most
// two neighbouring stripes; it holds the locks of both, taken in increasing
// order, so additions of different collocation points run at once while any
// two that may touch one entry are serialised.  Blocked time is measured
// only when a lock is found taken, so an uncontended acquisition costs one
// test.
class row_locks {
 public:
  row_locks();
  ~row_locks();
  row_locks(const row_locks&) = delete;
  row_locks& operator=(const row_locks&) = delete;

  // Holds the locks of rows r to r + 3 for its lifetime, adding the seconds
  // spent blocked to `wait`.
  class hold {
   public:
    hold(row_locks& locks, int r, double& wait) : locks_(locks), r_(r) { locks_.acquire(r_, wait); }
    ~hold() { locks_.release(r_); }
    hold(const hold&) = delete;
    hold& operator=(const hold&) = delete;

   private:
    row_locks& locks_;
    int r_;
  };

 private:
  static constexpr int kRowsPerStripe = 4;
  static constexpr int kLocks = 512;

  void acquire(int r, double& wait);
  void release(int r);
  static std::pair<int, int> cover(int r);
  void take(int k, double& wait);

  omp_lock_t locks_[kLocks];
};

// The one set of row locks of the assembly, shared by all its loops.
row_locks& assembly_row_locks();

}  // namespace zk
