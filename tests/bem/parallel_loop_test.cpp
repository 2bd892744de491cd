// The runner of the parallel loops of the assembly: every iteration once,
// and an error stop raised on any thread ends the run after the loop with
// status 1 and its message printed exactly once.
#include "bem/parallel_loop.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "input/input_helpers.hpp"
#include "model/farray.hpp"
#include "model/fio.hpp"

namespace zk {
namespace {

TEST(ParallelLoop, RunsEveryIterationOnceWithOneWorkAreaPerThread) {
  constexpr int n = 2000;
  std::vector<std::atomic<int>> visits(n + 1);
  std::atomic<int> areas{0}, total{0};
  struct area {
    int iterations = 0;
    std::atomic<int>* total;
    ~area() { *total += iterations; }
  };
  EXPECT_FALSE(stop_requested());
  parallel_loop(
      1, n,
      [&] {
        ++areas;
        return std::make_unique<area>(area{0, &total});
      },
      [&](std::unique_ptr<area>& a, int i) {
        EXPECT_FALSE(stop_requested());
        ++visits[static_cast<std::size_t>(i)];
        ++a->iterations;
      });
  for (int i = 1; i <= n; ++i) EXPECT_EQ(visits[static_cast<std::size_t>(i)], 1) << i;
  EXPECT_EQ(total, n);
  EXPECT_GE(areas, 1);
  EXPECT_LE(areas, omp_get_max_threads());
  // An empty range runs nothing and returns.
  parallel_loop(1, 0, [&](int) { ADD_FAILURE(); });
}

// Runs a loop of 200 iterations on 4 threads in which iteration 37 fails as
// `fail` does; the other iterations only work.
void loop_failing_at_37(const std::function<void()>& fail) {
  input_test::stdout_to_stderr();
  omp_set_num_threads(4);
  parallel_loop(1, 200, [&](int i) {
    if (i == 37) fail();
    volatile double s = 0;
    for (int k = 0; k < 20000; ++k) s = s + 1.0 / (k + i);
  });
  std::exit(0);  // not reached
}

TEST(ParallelLoop, EveryKindOfStopInAnIterationEndsTheRunWithItsMessage) {
  struct stop_case {
    const char* what;
    std::function<void()> fail;
    const char* output;  // standard output then error stream, as a whole
  } cases[] = {
      {"plain stop with lines",
       [] { stop_run({fio::record("In tlibredp, node ", 12, ":"), fio::record("Error: too many")}); },
       "^ In tlibredp, node +12 :\n Error: too many\n$"},
      {"stop with text", [] { stop_text("CONTOUR TYPE 10 (CIERRE) NOT SUPPORTED"); },
       "^STOP CONTOUR TYPE 10 \\(CIERRE\\) NOT SUPPORTED\n$"},
      {"memory exhausted", [] { throw std::bad_alloc(); },
       "^Operating system error: Cannot allocate memory\nAllocation would exceed memory limit\n$"},
      {"array beyond the addressable size",
       [] {
         farray<cplx, 2> a;
         a.allocate("a", std::int64_t{1} << 40, std::int64_t{1} << 40);
       },
       "^Integer overflow when calculating the amount of memory to allocate\n$"},
      {"any other failure", [] { throw std::runtime_error("broken"); }, "^Error: broken\n$"},
  };
  for (const stop_case& c : cases)
    EXPECT_EXIT(loop_failing_at_37(c.fail), testing::ExitedWithCode(1), c.output) << c.what;
}

TEST(ParallelLoop, AWorkAreaThatCannotBeBuiltEndsTheRun) {
  auto run = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(4);
    parallel_loop(
        1, 100,
        [] {
          if (omp_get_thread_num() == 2) throw std::bad_alloc();
          return 0;
        },
        [](int&, int) {});
    std::exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              "^Operating system error: Cannot allocate memory\nAllocation would exceed memory limit\n$");
}

TEST(ParallelLoop, ThreadsFailingAtOnceLeaveOneWholeMessage) {
  // Every iteration fails with two lines: only one failure's pair appears
  // (two lines in all, in their order).
  auto run = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(8);
    parallel_loop(1, 64, [](int i) {
      stop_run({fio::record("FAILED IN ITERATION", i), fio::record("SECOND LINE OF ITERATION", i)});
    });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              "^ FAILED IN ITERATION +[0-9]+\n SECOND LINE OF ITERATION +[0-9]+\n$");
}

TEST(ParallelLoop, NoIterationStartsAfterAStop) {
  // One thread takes the iterations in order: the stop at 3 ends them.
  auto run = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(1);
    parallel_loop(1, 10, [](int i) {
      if (i == 3) stop_run({fio::record("STOPPED")});
      fio::print("ITERATION", i);
    });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1), "^ ITERATION +1\n ITERATION +2\n STOPPED\n$");
}

TEST(ParallelLoop, AStopWhileHoldingRowLocksReleasesThem) {
  // Iteration 1 holds the locks of rows 1 to 4 and stops once iteration 2
  // is about to take them; iteration 2 can finish only if the stop released
  // them, and the run then ends with the stop's message.
  auto run = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(2);
    std::atomic<bool> second_waiting{false};
    parallel_loop(1, 2, [&](int i) {
      double wait = 0;
      if (i == 1) {
        row_locks::hold held(assembly_row_locks(), 1, wait);
        // Bounded, so that a run given a single thread cannot hang here.
        for (int k = 0; k < 2000 && !second_waiting; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stop_run({fio::record("STOP WITH ROWS 1 TO 4 HELD")});
      }
      second_waiting = true;
      row_locks::hold held(assembly_row_locks(), 3, wait);
      fio::print("SECOND ITERATION ADDED");
    });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              "^ SECOND ITERATION ADDED\n STOP WITH ROWS 1 TO 4 HELD\n$");
}

TEST(ParallelPieces, EveryPieceOnceBetweenTheOneBeginAndTheOneEndOfItsGroup) {
  // Groups of very different sizes, some without pieces, on eight threads:
  // each piece runs once and before its group's end; begin and end come
  // once each, end after begin and after the group's last piece; a group
  // without pieces gets its begin and end.
  const std::vector<int> pieces = {0, 1, 5, 37, 2, 0, 120, 3, 1, 64};
  const std::size_t ng = pieces.size();
  std::vector<std::atomic<int>> begins(ng + 1), ends(ng + 1), done(ng + 1), late(ng + 1);
  std::vector<std::vector<std::atomic<int>>> runs;
  for (int n : pieces) runs.emplace_back(static_cast<std::size_t>(n) + 1);
  omp_set_num_threads(8);
  parallel_pieces(
      pieces, [] { return 0; }, [&](int g) { ++begins[static_cast<std::size_t>(g)]; },
      [&](int&, int g, int k) {
        const auto ug = static_cast<std::size_t>(g);
        if (ends[ug] != 0) ++late[ug];
        ++runs[ug - 1][static_cast<std::size_t>(k)];
        volatile double s = 0;
        for (int q = 0; q < 2000 * (k % 7 + 1); ++q) s = s + 1.0 / (q + k);
        ++done[ug];
      },
      [&](int g) {
        const auto ug = static_cast<std::size_t>(g);
        EXPECT_EQ(done[ug], pieces[ug - 1]) << "group " << g << " ended before its last piece";
        EXPECT_EQ(begins[ug], 1) << "group " << g << " ended before it began";
        ++ends[ug];
      });
  for (std::size_t g = 1; g <= ng; ++g) {
    EXPECT_EQ(begins[g], 1) << g;
    EXPECT_EQ(ends[g], 1) << g;
    EXPECT_EQ(late[g], 0) << g;
    for (int k = 1; k <= pieces[g - 1]; ++k) EXPECT_EQ(runs[g - 1][static_cast<std::size_t>(k)], 1) << g << " " << k;
  }
  // No group at all: nothing is called.
  parallel_pieces(
      {}, [] { return 0; }, [](int) { ADD_FAILURE(); }, [](int&, int, int) { ADD_FAILURE(); },
      [](int) { ADD_FAILURE(); });
}

TEST(ParallelPieces, AStopInAPieceLeavesItsGroupWithoutEndAndStartsNothingMore) {
  // One thread takes the pieces in order: group 1 runs whole, the stop in
  // piece 2 of group 2 leaves that group without its closing line, and
  // group 3 never starts.
  auto run = [] {
    input_test::stdout_to_stderr();
    omp_set_num_threads(1);
    parallel_pieces(
        {2, 3, 1}, [] { return 0; }, [](int g) { fio::print("BEGIN", g); },
        [](int&, int g, int k) {
          if (g == 2 && k == 2) stop_run({fio::record("STOPPED IN", g, k)});
          fio::print("PIECE", g, k);
        },
        [](int g) { fio::print("END", g); });
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1),
              "^ BEGIN +1\n PIECE +1 +1\n PIECE +1 +2\n END +1\n BEGIN +2\n PIECE +2 +1\n STOPPED IN +2 +2\n$");
}

TEST(ParallelPieces, AdditionsUnderTheRowLocksAreNeitherLostNorDoubled) {
  // Eight threads add, piece after piece, into overlapping four-row groups
  // of one small matrix, each addition under the locks of its rows (the
  // additions of the assembly): every entry ends at exactly the number of
  // additions made into it, counted independently.
  constexpr int nrows = 61, ncols = 3, points = 90;
  const std::vector<int> pieces(24, 40);
  farray<double, 2> a;
  a.allocate("a", nrows + 3, ncols);
  std::vector<long> expected(static_cast<std::size_t>(nrows + 3) * ncols, 0);
  auto row_of = [](int g, int k, int p) { return 1 + (7 * g + 3 * k + 5 * p) % nrows; };
  for (int g = 1; g <= 24; ++g)
    for (int k = 1; k <= 40; ++k)
      for (int p = 0; p < points; ++p)
        for (int i = 0; i < 4; ++i) ++expected[static_cast<std::size_t>((p % ncols) * (nrows + 3) + row_of(g, k, p) + i - 1)];
  omp_set_num_threads(8);
  double wait = 0;
  parallel_pieces(
      pieces, [] { return 0.0; }, [](int) {},
      [&](double& w, int g, int k) {
        for (int p = 0; p < points; ++p) {
          const int r = row_of(g, k, p);
          row_locks::hold held(assembly_row_locks(), r, w);
          for (int i = 0; i < 4; ++i) a(r + i, p % ncols + 1) += 1.0;
        }
      },
      [](int) {});
  (void)wait;
  for (int c = 1; c <= ncols; ++c)
    for (int r = 1; r <= nrows + 3; ++r)
      EXPECT_EQ(a(r, c), static_cast<double>(expected[static_cast<std::size_t>((c - 1) * (nrows + 3) + r - 1)]))
          << "row " << r << " column " << c;
}

TEST(ParallelLoop, StopsOutsideALoopStillEndTheProcessAtOnce) {
  auto run = [] {
    input_test::stdout_to_stderr();
    stop_run({fio::record("SERIAL STOP")});
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(1), "^ SERIAL STOP\n$");
}

}  // namespace
}  // namespace zk
