// Batches worked on worker threads come back in the order given, whichever is done first;
// what a work throws comes back with its batch; with no worker the batches are worked as
// they are given; batches given and never taken are let go at the end.
#include "app/ordered_batches.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lablox::test {
namespace {

struct Numbers {
  int first = 0;
  std::vector<int> squares;
};

// Squares the batch's ten numbers; the first batch slowly, so that the ones after it are
// done before it when there are several workers. A batch from 50 throws.
void Square(Numbers& batch) {
  if (batch.first == 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (batch.first == 50) throw std::runtime_error("batch 50");
  for (int i = batch.first; i < batch.first + 10; ++i) batch.squares.push_back(i * i);
}

TEST(OrderedBatches, GivesTheBatchesBackInOrder) {
  for (const unsigned workers : {0u, 1u, 4u}) {
    SCOPED_TRACE(std::to_string(workers) + " workers");
    OrderedBatches<Numbers> batches(workers, Square);
    std::vector<int> squares;
    int given = 0;
    const auto take = [&] {
      const Numbers done = batches.Take();
      EXPECT_EQ(done.first, static_cast<int>(squares.size()));
      squares.insert(squares.end(), done.squares.begin(), done.squares.end());
    };
    for (; given < 5; ++given) batches.Give(Numbers{given * 10, {}});
    EXPECT_EQ(batches.Out(), 5u);
    take();
    // One worked as it was given when there is no worker.
    batches.Give(Numbers{50, {}});
    take();
    take();
    take();
    take();
    EXPECT_EQ(batches.Out(), 1u);
    try {
      batches.Take();
      ADD_FAILURE() << "the batch from 50 threw nothing";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), "batch 50");
    }
    EXPECT_EQ(batches.Out(), 0u);
    ASSERT_EQ(squares.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(squares[static_cast<std::size_t>(i)], i * i);
    // Batches out at the end are let go with the workers.
    batches.Give(Numbers{60, {}});
    batches.Give(Numbers{70, {}});
  }
}

}  // namespace
}  // namespace lablox::test
