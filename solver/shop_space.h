// The shop as a constraint model for Gecode: a start per operation, one
// unary resource per machine, precedences along each route, the makespan
// to minimise, and a Boolean per pair of operations on one machine for
// which goes first, which the search branches on while there are few
// enough of them to keep.
#pragma once

#include "optimum.h"

#include <gecode/int.hh>
#include <gecode/minimodel.hh>

#include <cstdint>
#include <vector>

class ShopSpace : public Gecode::IntMinimizeSpace {
public:
  // Beyond as many pairs on the machines, their Booleans would take
  // gigabytes (a machine of 2,000 operations has two million pairs): the
  // unary resources alone keep the machines apart, and the search branches
  // on the starts.
  static constexpr std::int64_t MaxOrderPairs = 200'000;

  explicit ShopSpace(const shop::SolverInput &input);
  ShopSpace(ShopSpace &other);

  Gecode::Space *copy() override;
  [[nodiscard]] Gecode::IntVar cost() const override;

  // The starts of a solved space, in the order of the input's operations.
  [[nodiscard]] std::vector<std::int32_t> Starts() const;
  // How many choices a path of the search makes at most: one per Boolean
  // and per start.
  [[nodiscard]] int Choices() const { return Order.size() + Start.size(); }

private:
  Gecode::IntVarArray Start;
  Gecode::IntVar Makespan;
  Gecode::BoolVarArray Order;
};
