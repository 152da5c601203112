#pragma once

#include <cstddef>
#include <random>
#include <utility>
#include <vector>

#include "door/door.h"

// Fixed dice for tests, installed for the object's lifetime.

// The draw that makes a die of any size of at least n show n.
constexpr int face(int n) { return n - 1; }

// Gives the listed draws in turn, then 0 (every die shows 1).
class scripted_dice {
 public:
  explicit scripted_dice(std::vector<int> draws) : draws_(std::move(draws)) {
    active_ = this;
    set_dice_source(next);
  }
  ~scripted_dice() {
    set_dice_source(nullptr);
    active_ = nullptr;
  }
  scripted_dice(const scripted_dice&) = delete;
  scripted_dice& operator=(const scripted_dice&) = delete;

  // How many draws were taken, listed or not.
  std::size_t used() const { return next_; }

 private:
  static int next() {
    scripted_dice& dice = *active_;
    const std::size_t at = dice.next_++;
    return at < dice.draws_.size() ? dice.draws_[at] : 0;
  }
  static inline scripted_dice* active_ = nullptr;
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

// A reproducible stream of draws from a seed.
class seeded_dice {
 public:
  explicit seeded_dice(unsigned seed) {
    engine() = std::minstd_rand(seed);
    set_dice_source(next);
  }
  ~seeded_dice() { set_dice_source(nullptr); }
  seeded_dice(const seeded_dice&) = delete;
  seeded_dice& operator=(const seeded_dice&) = delete;

 private:
  static std::minstd_rand& engine() {
    static std::minstd_rand instance;
    return instance;
  }
  static int next() { return static_cast<int>(engine()() & 0x7fffffff); }
};
