// The shop as a constraint model for Gecode: a start per operation, one
// unary resource per machine, precedences along each route, the makespan
// to minimise, and a Boolean per pair of operations on one machine for
// which goes first, which the search branches on.
#pragma once

#include "optimum.h"

#include <gecode/int.hh>
#include <gecode/minimodel.hh>

#include <cstdint>
#include <vector>

class ShopSpace : public Gecode::IntMinimizeSpace {
public:
  explicit ShopSpace(const shop::SolverInput &input);
  ShopSpace(ShopSpace &other);

  Gecode::Space *copy() override;
  [[nodiscard]] Gecode::IntVar cost() const override;

  // The starts of a solved space, in the order of the input's operations.
  [[nodiscard]] std::vector<std::int32_t> Starts() const;

private:
  Gecode::IntVarArray Start;
  Gecode::IntVar Makespan;
  Gecode::BoolVarArray Order;
};
