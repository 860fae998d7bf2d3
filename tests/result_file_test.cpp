#include "example_data.h"
#include "param_name.h"
#include "result_file.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <string>

namespace shop {
namespace {

struct ResultCase {
  const char *Name;
  std::string Source;
  std::string Result;
};

class ResultFile : public testing::TestWithParam<ResultCase> {};

TEST_P(ResultFile, HoldsEveryOperationInRouteOrderWithCrLf) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  EXPECT_EQ(ResultText(model), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Text, ResultFile,
    testing::Values(ResultCase{"Example", ExampleData, ExampleResult},
                    ResultCase{"GapLeavesNoBlankLine",
                               "7 1\n8 2\n>\n1 0\n0 0\n2 2\n",
                               "1 1 7\r\n1 2 8\r\n2 2 2\r\n"},
                    ResultCase{"NoOperationsIsEmpty", "1 2 3\n", ""}),
    support::ByName());

} // namespace
} // namespace shop
