// The shop as a constraint model for Gecode: a start per operation, one
// unary resource per machine, precedences along each route, the makespan
// to minimise, and a Boolean per pair of operations on one machine for
// which goes first, which the search branches on.
#pragma once

#include "optimum.h"

#include <gecode/int.hh>
#include <gecode/minimodel.hh>

#include <atomic>
#include <cstdint>
#include <vector>

class ShopSpace : public Gecode::IntMinimizeSpace {
public:
  // Every makespan from lowest to horizon, both within Gecode's integers.
  // Where ceiling is given, each choice also keeps the makespan below what
  // it holds at the time: a schedule found meanwhile elsewhere prunes the
  // search as one the search had found itself.
  ShopSpace(const std::vector<shop::RouteOperation> &operations,
            std::int64_t lowest, std::int64_t horizon,
            const std::atomic<std::int64_t> *ceiling = nullptr);
  ShopSpace(ShopSpace &other);

  Gecode::Space *copy() override;
  [[nodiscard]] Gecode::IntVar cost() const override;

  // The starts of a solved space, in the order of the input's operations.
  [[nodiscard]] std::vector<std::int64_t> Starts() const;

  // Whether the model's numbers fit Gecode's integers.
  static bool Fits(std::int64_t horizon);

private:
  Gecode::IntVarArray Start;
  Gecode::IntVar Makespan;
  Gecode::BoolVarArray Order;
};
