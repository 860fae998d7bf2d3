#include "result_file.h"
#include "source_loader.h"

#include <gtest/gtest.h>

namespace shop {
namespace {

TEST(ResultText, ExampleInRouteOrderWithCrLf) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "3 2 4\n2 5 1\n4 1 3\n>\n"
                                  "1 2 3\n2 3 1\n3 1 2\n"),
            std::nullopt);
  EXPECT_EQ(ResultText(model), "1 1 3\r\n1 2 2\r\n1 3 4\r\n"
                               "2 2 5\r\n2 3 1\r\n2 1 2\r\n"
                               "3 3 3\r\n3 1 4\r\n3 2 1\r\n");
}

TEST(ResultText, GapLeavesNoBlankLine) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "7 1\n8 2\n>\n1 0\n0 0\n2 2\n"),
            std::nullopt);
  EXPECT_EQ(ResultText(model), "1 1 7\r\n1 2 8\r\n2 2 2\r\n");
}

TEST(ResultText, NoOperationsIsEmpty) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "1 2 3\n"), std::nullopt);
  EXPECT_EQ(ResultText(model), "");
}

} // namespace
} // namespace shop
