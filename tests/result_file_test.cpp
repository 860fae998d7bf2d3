#include "dispatch.h"
#include "example_data.h"
#include "files.h"
#include "param_name.h"
#include "result_file.h"
#include "schedule_check.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <sstream>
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

class ScheduleTable : public testing::TestWithParam<ResultCase> {};

TEST_P(ScheduleTable, RowsByMachineThenStartWithTheirRouteSteps) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, GetParam().Source), std::nullopt);
  Schedule(model);
  EXPECT_EQ(ScheduleCsv(model), GetParam().Result);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, ScheduleTable,
    testing::Values(ResultCase{"Example", ExampleData,
                               "part,step,machine,start,finish\n"
                               "1,1,1,0,3\n3,2,1,3,7\n2,3,1,7,9\n"
                               "2,1,2,0,5\n1,2,2,5,7\n3,3,2,7,8\n"
                               "3,1,3,0,3\n2,2,3,5,6\n1,3,3,7,11\n"},
                    // Part 3's steps after its gap count on from 3; part 2
                    // visits machine 3 at steps 1 and 3.
                    ResultCase{"GapsAndRepeats", GapsRepeatsTiesData,
                               "part,step,machine,start,finish\n"
                               "3,1,1,0,1\n"
                               "1,1,2,0,10\n2,2,2,10,12\n5,2,2,12,14\n"
                               "3,4,2,14,17\n"
                               "2,1,3,0,1\n5,1,3,1,2\n3,3,3,2,3\n"
                               "2,3,3,12,13\n"},
                    ResultCase{"NoOperationsIsTheHeaderOnly", "1 2 3\n",
                               "part,step,machine,start,finish\n"}),
    support::ByName());

// The bundled sample, read back from its table into an empty schedule: the
// checker must accept what the table says, and every step must name the
// machine of its row.
TEST(ScheduleTable, SampleReadsBackAsAValidSchedule) {
  const std::string sample = ReadFile(ALGORITHM5_SAMPLE_DATA);
  ShopModel scheduled;
  ASSERT_EQ(LoadSourceText(scheduled, sample), std::nullopt);
  Schedule(scheduled);
  const std::string csv = ScheduleCsv(scheduled);

  ShopModel rebuilt;
  ASSERT_EQ(LoadSourceText(rebuilt, sample), std::nullopt);
  std::istringstream lines(csv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "part,step,machine,start,finish");
  int rows = 0;
  int lastMachine = 0;
  std::int32_t lastStart = -1;
  for (; std::getline(lines, line); ++rows) {
    int part = 0;
    int step = 0;
    int machine = 0;
    std::int32_t start = 0;
    std::int32_t finish = 0;
    char comma[4] = {};
    std::istringstream fields(line);
    ASSERT_TRUE(fields >> part >> comma[0] >> step >> comma[1] >> machine >>
                comma[2] >> start >> comma[3] >> finish)
        << line;
    ASSERT_TRUE(part >= 1 && part <= MaxCount && step >= 1 &&
                step <= MaxCount && machine >= 1 && machine <= MaxCount)
        << line;
    EXPECT_EQ(rebuilt.RouteTable()[part - 1][step - 1], machine) << line;
    EXPECT_TRUE(machine > lastMachine ||
                (machine == lastMachine && start > lastStart))
        << "out of order: " << line;
    lastMachine = machine;
    lastStart = start;
    TMachine &m = rebuilt.Machines[machine - 1];
    auto item = std::make_unique<TScheduleItem>(
        TScheduleItem{part - 1, start, finish, nullptr});
    TScheduleItem *added = item.get();
    (m.LastItem ? m.LastItem->Next : m.FirstItem) = std::move(item);
    m.LastItem = added;
  }
  for (TPart &part : rebuilt.Parts) {
    part.CurrentOp = nullptr; // every operation is in the table
  }
  ComputeFigures(rebuilt);
  EXPECT_EQ(rows, 21);
  EXPECT_EQ(CheckSchedule(rebuilt), "");
  EXPECT_EQ(rebuilt.Makespan, scheduled.Makespan);
}

} // namespace
} // namespace shop
