// Names the cases of a TEST_P table by their Name field, so that a failure
// says which row it is and `--gtest_filter` can pick one.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace support {

struct ByName {
  template <class Row>
  std::string operator()(const testing::TestParamInfo<Row> &info) const {
    return info.param.Name;
  }
};

} // namespace support
