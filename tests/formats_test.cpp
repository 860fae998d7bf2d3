/*
 * Checks the readers, writers and recognition of instance files, mostly through tables of cases
 * that one parameterised test body each walks through. Make, Named and Labelled build the expected
 * instances, and ReaderOf picks the reader for a row's format. The round trip goes the other way:
 * an instance from Sources is written to text, read back and compared with what the format can
 * carry. Texts of the bundled format take a path of their own, through LoadSourceText and
 * OperationsOf, and are compared by operations alone. TwoByTwo, Collection and Header are
 * constants shared by several tables, so changing one changes the expectations of all of them.
 */
#include "files.h"
#include "formats/format.h"
#include "formats/text_scan.h"
#include "instance_formats.h"
#include "messages.h"
#include "param_name.h"
#include "route.h"
#include "source_loader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace shop {

// Failures show the instance whole: the tests' are small.
void PrintTo(const Instance &instance, std::ostream *out) {
  *out << "\"" << instance.Name << "\", " << instance.MachineCount
       << " machines;";
  // GoogleTest finds PrintTo through the argument's namespace, so it has to stand in shop and
  // outside the unnamed namespace. Parts print 1-based, but machines print as stored, from 0: the
  // first part of TwoByTwo comes out as "part 1: 0/1/3 1/2/2", which is machine, step and
  // duration.
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    *out << " part " << p + 1 << ":";
    for (const Operation &op : instance.Route(p)) {
      *out << " " << op.Machine << "/" << op.Step << "/" << op.Duration;
    }
  }
  // Part names come first, then machine names. An instance without labels prints the bare word
  // twice, which tells an empty list from a list of empty names.
  for (const auto *names : {&instance.PartNames, &instance.MachineNames}) {
    *out << "; names";
    for (const std::string &name : *names) {
      *out << " \"" << name << "\"";
    }
  }
  // The order is optimum, lower bound, upper bound, the same as in the braces of the tables below.
  // A missing one prints as -1, so {930, {}, {}} reads "known 930 -1 -1".
  const KnownBounds &k = instance.Known;
  *out << "; known " << k.Optimum.value_or(-1) << " "
       << k.LowerBound.value_or(-1) << " " << k.UpperBound.value_or(-1)
       << "; horizon " << instance.Horizon;
}

// Prints the text and the line only. The error's third member, which the tests here give as {},
// does not appear in a failure's output.
void PrintTo(const DataError &error, std::ostream *out) {
  *out << "«" << error.Text << "» at line " << error.Line;
}

// For ASSERT_FALSE(error) << Described(error).
std::string Described(const LoadError &error) {
  return error ? "«" + error->Text + "» at line " + std::to_string(error->Line)
               : "";
}

namespace {

using Reader = LoadError (*)(std::string_view, const ReadOptions &, Instance &);

// Native shares the table reader's return only to give the function a value on every path: it has
// no reader of this signature, and the round trip turns to NativeOperations before it would ask
// for one. The switch names each format and has no default, so a compiler that warns of unhandled
// enumerators points here when a format is added.
Reader ReaderOf(Format format) {
  switch (format) {
  case Format::OrLib:
    return ReadOrLib;
  case Format::Taillard:
    return ReadTaillard;
  case Format::Json:
    return ReadJson;
  case Format::Table:
  case Format::Native:
    break;
  }
  return ReadTable;
}

std::string Instances(const std::string &file) {
  return ReadFile(std::string(ALGORITHM5_INSTANCES) + "/" + file);
}

// machines, then each part's route as {machine, step, duration}.
Instance Make(std::int32_t machines,
              const std::vector<std::vector<Operation>> &routes) {
  // Operations lie in one flat list, and a part's end is the next part's beginning, so only the
  // ends are pushed. This relies on a new Instance's PartBegin already holding the leading 0:
  // TwoByTwo gets {0, 2, 4}. A part without a route repeats the end before it, as the third part
  // of the labelled table does with 2, 5, 5.
  Instance instance;
  instance.MachineCount = machines;
  for (const auto &route : routes) {
    instance.Operations.insert(instance.Operations.end(), route.begin(),
                               route.end());
    instance.PartBegin.push_back(
        static_cast<std::uint32_t>(instance.Operations.size()));
  }
  return instance;
}

// ---------------------------------------------------------------------------
// The published instances, each in its own format.

struct PublishedCase {
  // The expected figures are picked to catch different slips: the sizes a misread header, the
  // first and last operations a shift at either end of the file, and the sum of durations a wrong
  // number anywhere between.
  const char *Name;
  const char *File;
  Format Of;
  std::int32_t Parts;
  std::int32_t Machines;
  const char *InstanceName;
  KnownBounds Known;
  // An operation is {machine from 0, step from 1, duration}. For ft06 {2, 1, 1} is therefore the
  // third machine, first step, one unit of time.
  Operation First; // part 1's first
  Operation Last;  // the last part's last
  Time TotalDuration;
};

class Published : public testing::TestWithParam<PublishedCase> {};

TEST_P(Published, ReadsWithItsSizesAndOperations) {
  const PublishedCase &c = GetParam();
  Instance instance;
  ASSERT_EQ(ReaderOf(c.Of)(Instances(c.File), {}, instance), std::nullopt);
  EXPECT_EQ(instance.PartCount(), c.Parts);
  EXPECT_EQ(instance.MachineCount, c.Machines);
  EXPECT_EQ(instance.Name, c.InstanceName);
  EXPECT_EQ(instance.Known, c.Known);
  // Each of these instances sends every part through as many operations as there are machines, so
  // ft06 must have 6 x 6 = 36. The check is an ASSERT because front and back below need a route
  // with something in it.
  ASSERT_EQ(instance.Operations.size(),
            static_cast<std::size_t>(c.Parts * c.Machines));
  EXPECT_EQ(instance.Route(0).front(), c.First);
  EXPECT_EQ(instance.Route(c.Parts - 1).back(), c.Last);
  // Summed in Time, the type of the durations themselves. The largest instance here, ta71, adds
  // 2000 operations up to 100891.
  Time total = 0;
  for (const Operation &op : instance.Operations) {
    total += op.Duration;
  }
  EXPECT_EQ(total, c.TotalDuration);
}

// ft10 and ta01 appear twice, once per layout, with the same operations but not the same extras:
// the JSON file gives ft10 an optimum of 930, and Taillard's layout gives ta01 both bounds as
// 1231, while the plain texts carry none. An empty InstanceName is expected where the file yields
// no name, as for ta01 and ta71.
INSTANTIATE_TEST_SUITE_P(Formats, Published,
                         testing::Values(PublishedCase{"ft06",
                                                       "ft06.txt",
                                                       Format::OrLib,
                                                       6,
                                                       6,
                                                       "ft06",
                                                       {},
                                                       {2, 1, 1},
                                                       {2, 6, 1},
                                                       197},
                                         PublishedCase{"ft10",
                                                       "ft10.txt",
                                                       Format::OrLib,
                                                       10,
                                                       10,
                                                       "ft10",
                                                       {},
                                                       {0, 1, 29},
                                                       {7, 10, 45},
                                                       5109},
                                         PublishedCase{"ft10_json",
                                                       "ft10.json",
                                                       Format::Json,
                                                       10,
                                                       10,
                                                       "ft10",
                                                       {930, {}, {}},
                                                       {0, 1, 29},
                                                       {7, 10, 45},
                                                       5109},
                                         PublishedCase{"la01",
                                                       "la01.txt",
                                                       Format::OrLib,
                                                       10,
                                                       5,
                                                       "la01",
                                                       {},
                                                       {1, 1, 21},
                                                       {0, 5, 96},
                                                       2849},
                                         PublishedCase{"la21",
                                                       "la21.txt",
                                                       Format::OrLib,
                                                       15,
                                                       10,
                                                       "la21",
                                                       {},
                                                       {2, 1, 34},
                                                       {0, 10, 75},
                                                       7994},
                                         PublishedCase{"ta01",
                                                       "ta01.txt",
                                                       Format::OrLib,
                                                       15,
                                                       15,
                                                       "",
                                                       {},
                                                       {6, 1, 94},
                                                       {5, 15, 97},
                                                       11671},
                                         PublishedCase{"ta01_taillard",
                                                       "ta01.taillard.txt",
                                                       Format::Taillard,
                                                       15,
                                                       15,
                                                       "",
                                                       {{}, 1231, 1231},
                                                       {6, 1, 94},
                                                       {5, 15, 97},
                                                       11671},
                                         PublishedCase{"abz7",
                                                       "abz7.txt",
                                                       Format::OrLib,
                                                       20,
                                                       15,
                                                       "abz7",
                                                       {},
                                                       {2, 1, 24},
                                                       {10, 15, 17},
                                                       7366},
                                         PublishedCase{"ta71",
                                                       "ta71.txt",
                                                       Format::OrLib,
                                                       100,
                                                       20,
                                                       "",
                                                       {},
                                                       {11, 1, 83},
                                                       {18, 20, 60},
                                                       100891}),
                         support::ByName());

// The same instance in two layouts reads to the same routes.
TEST(Published, LayoutsOfOneInstanceAgree) {
  // Only the routes are compared, not whole instances, because the layouts rightly differ in the
  // rest: the JSON file knows an optimum and Taillard's a pair of bounds that the OR-Library texts
  // do not give.
  for (const auto &[a, aFormat, b, bFormat] :
       {std::tuple{"ft10.txt", Format::OrLib, "ft10.json", Format::Json},
        std::tuple{"ta01.txt", Format::OrLib, "ta01.taillard.txt",
                   Format::Taillard}}) {
    Instance first;
    Instance second;
    ASSERT_EQ(ReaderOf(aFormat)(Instances(a), {}, first), std::nullopt);
    ASSERT_EQ(ReaderOf(bFormat)(Instances(b), {}, second), std::nullopt);
    EXPECT_EQ(first.Operations, second.Operations) << a << " " << b;
    EXPECT_EQ(first.PartBegin, second.PartBegin) << a << " " << b;
  }
}

// ---------------------------------------------------------------------------
// Good files of every reader, each read to the instance it says.

struct GoodCase {
  // Expected is compared as a whole, so a row must also state the name, labels and known bounds
  // its text carries. InstanceName goes to the reader as the wanted instance; left empty it asks
  // for none, which suffices where the text holds a single one.
  const char *Name;
  Format Of;
  std::string Text;
  Instance Expected;
  std::string InstanceName = {};
};

// Takes its instance by value, so the shared TwoByTwo can be passed and stays as it was. Known is
// optimum, lower, upper, whereas Taillard's line puts the upper bound first: its "12 9" becomes
// {{}, 9, 12}.
Instance Named(Instance instance, std::string name, KnownBounds known = {}) {
  instance.Name = std::move(name);
  instance.Known = known;
  return instance;
}

// Either list may be empty, which means that the file has no labels of that kind; the comma table
// labels its parts but not its machines.
Instance Labelled(Instance instance, std::vector<std::string> parts,
                  std::vector<std::string> machines) {
  instance.PartNames = std::move(parts);
  instance.MachineNames = std::move(machines);
  return instance;
}

// Two parts on two machines: part 1 goes 0 then 1, part 2 1 then 0.
const Instance TwoByTwo =
    Make(2, {{{0, 1, 3}, {1, 2, 2}}, {{1, 1, 4}, {0, 2, 5}}});

// The preamble has numbers in its prose, and a description stands between the rule and each size
// line, so the reader has to tell text from sizes. The two instances differ in both size and name,
// which makes a wrong choice visible. The same text serves the good cases, the errors of choosing
// and the recognition tests.
const std::string Collection = "This collection holds 2 instances of 2 x 2,\n"
                               "see the papers of 1963 and 1984.\n"
                               " +++++++++++++++++++++++++++++\n"
                               " \n"
                               "  instance first\n"
                               " \n"
                               " +++++++++++++++++++++++++++++\n"
                               " Two by two, described\n"
                               " 2 2\n"
                               " 0 3 1 2\n"
                               " 1 4 0 5\n"
                               " +++++++++++++++++++++++++++++\n"
                               " \n"
                               "  instance second\n"
                               " \n"
                               " +++++++++++++++++++++++++++++\n"
                               " One part\n"
                               " 1 1\n"
                               " 0 7\n"
                               " +++++++++++++++++++++++++++++\n"
                               "EOF\n";

class Good : public testing::TestWithParam<GoodCase> {};

TEST_P(Good, ReadsTheInstance) {
  const GoodCase &c = GetParam();
  Instance instance;
  const LoadError error = ReaderOf(c.Of)(c.Text, {c.InstanceName}, instance);
  // An ASSERT, so that a reader's refusal is shown with its text and line, and not followed by a
  // comparison with a half-filled instance.
  ASSERT_FALSE(error) << Described(error);
  EXPECT_EQ(instance, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, Good,
    testing::Values(
        GoodCase{"OrLibPlain", Format::OrLib, "2 2\n0 3 1 2\n1 4 0 5\n",
                 TwoByTwo},
        // A byte order mark, CR LF, tabs, comments, a description and a
        // closing rule.
        GoodCase{"OrLibDescribedWithTabsAndCrLf", Format::OrLib,
                 "\xEF\xBB\xBF# a comment\r\nTwo by two\r\n\t2\t2\r\n"
                 "0\t3\t1\t2\r\n# between\r\n  1 4   0 5  \r\n\r\n+++++\r\n",
                 TwoByTwo},
        GoodCase{"OrLibNamedByComment", Format::OrLib,
                 "#++++\n# instance tiny\n#++++\n# described\n1 1\n0 "
                 "2147483647\n",
                 Named(Make(1, {{{0, 1, 2147483647}}}), "tiny")},
        GoodCase{"OrLibMachineVisitedTwice", Format::OrLib, "1 2\n0 1 0 2\n",
                 Make(2, {{{0, 1, 1}, {0, 2, 2}}})},
        GoodCase{"OrLibCollectionFirst", Format::OrLib, Collection,
                 Named(TwoByTwo, "first"), "first"},
        GoodCase{"OrLibCollectionSecond", Format::OrLib, Collection,
                 Named(Make(1, {{{0, 1, 7}}}), "second"), "second"},
        GoodCase{"TaillardWithBounds", Format::Taillard,
                 "\nnb of jobs, nb of machines, time seed, machine seed, "
                 "upper bound, lower bound\n 2 2 840612802 398197754 12 9\n"
                 "Times\n 3 2\n 4 5\nMachines\n 1 2\n 2 1\n\n",
                 Named(TwoByTwo, "", {{}, 9, 12})},
        GoodCase{"TaillardBoundsZeroAreNone", Format::Taillard,
                 "Nb of jobs, Nb of Machines, Time seed, Machine seed, Upper "
                 "bound, Lower bound\n2 2 0 0 0 0\nTimes\n3 2\n4 5\nMachines\n"
                 "1 2\n2 1\n",
                 TwoByTwo},
        GoodCase{"JsonWithMembersPassedOver", Format::Json,
                 "\xEF\xBB\xBF {\"jobs\": 2, \"name\": \"\\u0414\\ud83d\\ude00 "
                 "\\\"q\\\"\\n\",\n \"extra\": [{\"a\": [1.5e3, true, null]}, "
                 "\"]\"],\n \"duration_matrix\": [[3, 2], [4, 5]],\n"
                 " \"machines_matrix\": [[0, 1], [1, 0]],\n \"metadata\": "
                 "{\"optimum\": null, \"lower_bound\": 7, \"upper_bound\": 9, "
                 "\"reference\": \"x\"}}\n",
                 Named(TwoByTwo, "Д\xF0\x9F\x98\x80 \"q\"\n", {{}, 7, 9})},
        // Times as a row per machine, routes as a row per step: part 1 has
        // a gap at step 2, part 2 visits machine 1 twice, part 3 has no
        // route; machine 3 has no work.
        GoodCase{"TableTabsWithLabels", Format::Table,
                 "\tA\t\"B\"\"s\"\t\"7\"\n"
                 "Mill\t3\t4\t1\n"
                 "\"12\"\t2\t4\t\n"
                 "Lathe\n"
                 ">\n"
                 "step 1\t1\t1\n"
                 "step 2\t0\t2\n"
                 "step 3\t2\t1\n",
                 Labelled(Make(3, {{{0, 1, 3}, {1, 3, 2}},
                                   {{0, 1, 4}, {1, 2, 4}, {0, 3, 4}},
                                   {}}),
                          {"A", "B\"s", "7"}, {"Mill", "12", "Lathe"})},
        GoodCase{"TableSemicolonsNoLabels", Format::Table,
                 "3;5\n2;4\n;;\n>\n1;2\n2;1\n", TwoByTwo},
        GoodCase{"TableCommasWithHeaderOnly", Format::Table,
                 "Деталь 1,\"Деталь, 2\"\n3,5\n2,4\n>\n1,2\n2,1\n",
                 Labelled(TwoByTwo, {"Деталь 1", "Деталь, 2"}, {})}),
    support::ByName());

// ---------------------------------------------------------------------------
// Every error of the readers: its text and its line.

struct ErrorCase {
  // Line counts from 1 in the whole text. Zero stands for faults that belong to no single line,
  // such as an empty file, a missing JSON member or an instance name that is not there.
  const char *Name;
  Format Of;
  std::string Text;
  std::string Message;
  std::int64_t Line;
  std::string InstanceName = {};
};

class Errors : public testing::TestWithParam<ErrorCase> {};

// The whole error is compared, so a right message on a wrong line fails. What the reader leaves in
// the instance after a refusal is not checked.
TEST_P(Errors, NamesWhatAndWhere) {
  const ErrorCase &c = GetParam();
  Instance instance;
  EXPECT_EQ(ReaderOf(c.Of)(c.Text, {c.InstanceName}, instance),
            (DataError{c.Message, c.Line, {}}));
}

const std::string Header = "Nb of jobs, Nb of Machines, Time seed, Machine "
                           "seed, Upper bound, Lower bound\n";

using namespace messages;

// The caps are tested one past the last good value: 100001 parts, 10001 machines. "100000 101"
// keeps within both, but makes 10100000 operations and is refused from the size line alone. A
// missing row is told at the last line read, or at the rule that stands in its place, and blank
// lines count, so the extra line is the fourth. The long word is cut after 30 digits and five of
// its six letters; each letter takes two bytes, and none is split.
INSTANTIATE_TEST_SUITE_P(
    OrLib, Errors,
    testing::Values(
        ErrorCase{"Empty", Format::OrLib, "", NoSizeLine, 0},
        ErrorCase{"NoSizeAfterDescription", Format::OrLib,
                  "# c\ndescribed\n6 6 6\n", NoSizeLine, 3},
        ErrorCase{"NoParts", Format::OrLib, "0 3\n", PartCountOutOfRange(0), 1},
        ErrorCase{"TooManyParts", Format::OrLib, "100001 1\n",
                  PartCountOutOfRange(100001), 1},
        ErrorCase{"TooManyMachines", Format::OrLib, "1 10001\n",
                  MachineCountOutOfRange(10001), 1},
        ErrorCase{"TooManyOperations", Format::OrLib, "100000 101\n",
                  TooManyOperationsInAll, 1},
        ErrorCase{"ZeroTime", Format::OrLib, "1 2\n0 3 1 0\n",
                  ZeroOperationTime(1, 2), 2},
        ErrorCase{"NegativeTime", Format::OrLib, "2 2\n0 1 1 1\n1 -4 0 2\n",
                  NegativeOperationTime(2, 1), 3},
        ErrorCase{"TimeTooLarge", Format::OrLib,
                  "1 1\n0 99999999999999999999999\n",
                  OperationTimeTooLarge(1, 1), 2},
        ErrorCase{"MachineAbove", Format::OrLib, "1 2\n0 1 2 1\n",
                  OperationMachineOutside(1, 2, 2, 0, 1), 2},
        ErrorCase{"MachineBelow", Format::OrLib, "1 2\n-1 1 0 1\n",
                  OperationMachineOutside(1, 1, -1, 0, 1), 2},
        ErrorCase{"ShortRow", Format::OrLib, "1 3\n0 1 1 1\n",
                  OperationMissing(1, 3), 2},
        ErrorCase{"TimeMissing", Format::OrLib, "1 2\n0 1 1\n",
                  OperationTimeMissing(1, 2), 2},
        ErrorCase{"LongRow", Format::OrLib, "1 1\n0 1 1 1\n",
                  ExtraOperation(1, 2), 2},
        ErrorCase{"MissingRow", Format::OrLib, "2 1\n0 5\n", MissingPartRow(2),
                  2},
        ErrorCase{"RuleBeforeTheLastRow", Format::OrLib, "2 1\n0 5\n+++\n",
                  MissingPartRow(2), 3},
        ErrorCase{"ExtraLine", Format::OrLib, "1 1\n0 5\n\n0 5\n", ExtraLine,
                  4},
        ErrorCase{"NotANumber", Format::OrLib, "1 1\n0 5x\n",
                  NotAnInteger("5x"), 2},
        ErrorCase{"LongWordCut", Format::OrLib,
                  "1 1\n0 " + std::string(30, '1') + "ЖЖЖЖЖЖ\n",
                  NotAnInteger(std::string(30, '1') + "ЖЖЖЖЖ…"), 2},
        ErrorCase{"CollectionUnchosen", Format::OrLib, Collection,
                  SeveralInstances({"first", "second"}), 0},
        ErrorCase{"CollectionNameUnknown", Format::OrLib, Collection,
                  NoSuchInstance("third", {"first", "second"}), 0, "third"},
        ErrorCase{"SingleOfAnotherName", Format::OrLib,
                  "# instance ft06\n1 1\n0 1\n",
                  NoSuchInstance("ft10", {"ft06"}), 0, "ft10"},
        // Lines are the file's, wherever the instance lies in it.
        ErrorCase{"CollectionLinesOfTheFile", Format::OrLib,
                  "instance a\n1 1\n0 1\ninstance b\n1 1\n0 0\n",
                  ZeroOperationTime(1, 1), 6, "b"}),
    support::ByName());

INSTANTIATE_TEST_SUITE_P(
    Taillard, Errors,
    testing::Values(
        ErrorCase{"NoHeader", Format::Taillard, "15 15\n", NoTaillardHeader, 1},
        ErrorCase{"FiveNumbers", Format::Taillard, Header + "1 1 0 0 5\n",
                  NoTaillardNumbers, 2},
        ErrorCase{"SevenNumbers", Format::Taillard, Header + "1 1 0 0 5 5 5\n",
                  NoTaillardNumbers, 2},
        ErrorCase{"NoParts", Format::Taillard, Header + "0 1 0 0 0 0\n",
                  PartCountOutOfRange(0), 2},
        ErrorCase{"NoTimes", Format::Taillard, Header + "1 1 0 0 0 0\nTimez\n",
                  NoTimesLine, 3},
        ErrorCase{"ShortTimes", Format::Taillard,
                  Header + "1 2 0 0 0 0\nTimes\n 5\n",
                  OperationTimeMissing(1, 2), 4},
        ErrorCase{"LongTimes", Format::Taillard,
                  Header + "1 1 0 0 0 0\nTimes\n 5 5\n", ExtraOperation(1, 2),
                  4},
        ErrorCase{"TimesRowMissing", Format::Taillard,
                  Header + "2 1 0 0 0 0\nTimes\n5\nMachines\n1\n1\n",
                  MissingTimesRow(2), 5},
        ErrorCase{"ZeroTime", Format::Taillard,
                  Header + "1 2 0 0 0 0\nTimes\n5 0\n", ZeroOperationTime(1, 2),
                  4},
        ErrorCase{"NoMachines", Format::Taillard,
                  Header + "1 1 0 0 0 0\nTimes\n5\n", NoMachinesLine, 4},
        ErrorCase{"MachineZero", Format::Taillard,
                  Header + "1 1 0 0 0 0\nTimes\n5\nMachines\n0\n",
                  OperationMachineOutside(1, 1, 0, 1, 1), 6},
        ErrorCase{"ShortMachines", Format::Taillard,
                  Header + "1 2 0 0 0 0\nTimes\n5 5\nMachines\n1\n",
                  OperationMachineMissing(1, 2), 6},
        ErrorCase{"MachinesRowMissing", Format::Taillard,
                  Header + "2 1 0 0 0 0\nTimes\n5\n5\nMachines\n1\n",
                  MissingMachinesRow(2), 7},
        ErrorCase{"SecondInstance", Format::Taillard,
                  Header + "1 1 0 0 0 0\nTimes\n5\nMachines\n1\n" + Header,
                  SecondTaillardInstance, 7},
        ErrorCase{"ExtraLine", Format::Taillard,
                  Header + "1 1 0 0 0 0\nTimes\n5\nMachines\n1\n1\n", ExtraLine,
                  7}),
    support::ByName());

INSTANTIATE_TEST_SUITE_P(
    Json, Errors,
    testing::Values(
        ErrorCase{"NotAnObject", Format::Json, "\n[1]", JsonNotAnObject, 2},
        ErrorCase{"NoMachines", Format::Json, "{\"duration_matrix\": [[1]]}",
                  JsonMissingMember("machines_matrix"), 0},
        ErrorCase{"NoDurations", Format::Json, "{\"machines_matrix\": [[0]]}",
                  JsonMissingMember("duration_matrix"), 0},
        ErrorCase{"MissingComma", Format::Json,
                  "{\"duration_matrix\": [[1]\n [2]]}",
                  JsonSyntax("ожидалось «,» или «]»"), 2},
        ErrorCase{"MissingColon", Format::Json, "{\"name\" \"x\"}",
                  JsonSyntax("ожидалось «:»"), 1},
        ErrorCase{"KeyNotString", Format::Json, "{1: 2}",
                  JsonSyntax("ожидалась строка в кавычках"), 1},
        ErrorCase{"NoValue", Format::Json, "{\"a\":\n}",
                  JsonSyntax("ожидалось значение"), 2},
        ErrorCase{"MembersWithoutComma", Format::Json, "{\"a\": 1 \"b\": 2}",
                  JsonSyntax("ожидалось «,» или «}»"), 1},
        ErrorCase{"ControlInString", Format::Json, "{\"name\": \"a\tb\"}",
                  JsonSyntax("управляющий знак в строке"), 1},
        ErrorCase{"AfterTheObject", Format::Json, "{}\n x",
                  JsonSyntax("лишние знаки после объекта"), 2},
        ErrorCase{"OpenString", Format::Json, "{\"name\": \"x",
                  JsonSyntax("строка не закрыта кавычкой"), 1},
        ErrorCase{"BadEscape", Format::Json, "{\"name\": \"\\x\"}",
                  JsonSyntax("неверная последовательность после «\\»"), 1},
        ErrorCase{"LoneSurrogate", Format::Json, "{\"name\": \"\\udc00\"}",
                  JsonSyntax("неверная последовательность после «\\»"), 1},
        ErrorCase{"LeadingZero", Format::Json, "{\"a\": 01}",
                  JsonSyntax("неверное число"), 1},
        ErrorCase{"TooDeep", Format::Json,
                  "{\"a\": " + std::string(300, '[') + std::string(300, ']') +
                      "}",
                  JsonSyntax("слишком глубокая вложенность"), 1},
        ErrorCase{"NameNotString", Format::Json, "{\"name\": 5}",
                  JsonNameNotString, 1},
        ErrorCase{"NotAMatrix", Format::Json, "{\"duration_matrix\": [1]}",
                  JsonNotMatrix("duration_matrix"), 1},
        ErrorCase{"OptimumFraction", Format::Json,
                  "{\"metadata\": {\"optimum\": 1.5}}",
                  JsonNotInteger("optimum"), 1},
        ErrorCase{"RowCounts", Format::Json,
                  "{\"duration_matrix\": [[1], [1]],\n"
                  " \"machines_matrix\": [[0]]}",
                  JsonRowCounts(2, 1), 2},
        ErrorCase{"NoParts", Format::Json,
                  "{\"duration_matrix\": [], \"machines_matrix\": []}",
                  PartCountOutOfRange(0), 1},
        ErrorCase{"ShortDurations", Format::Json,
                  "{\"machines_matrix\": [[0, 1], [1, 0]],\n"
                  " \"duration_matrix\": [[1, 2],\n [3]]}",
                  OperationTimeMissing(2, 2), 3},
        ErrorCase{"LongMachines", Format::Json,
                  "{\"duration_matrix\": [[1, 2]],\n"
                  " \"machines_matrix\": [[0, 1,\n 1]]}",
                  ExtraOperation(1, 3), 3},
        ErrorCase{"Fraction", Format::Json,
                  "{\"duration_matrix\": [[1,\n 2.5]], \"machines_matrix\": "
                  "[[0, 1]]}",
                  NotAnInteger("2.5"), 2},
        ErrorCase{"MachineOutside", Format::Json,
                  "{\"duration_matrix\": [[1]], \"machines_matrix\": [[1]]}",
                  OperationMachineOutside(1, 1, 1, 0, 0), 1},
        ErrorCase{"ZeroTime", Format::Json,
                  "{\"duration_matrix\": [[1, 0]],\n \"machines_matrix\": "
                  "[[0, 1]]}",
                  ZeroOperationTime(1, 2), 1}),
    support::ByName());

INSTANTIATE_TEST_SUITE_P(
    Table, Errors,
    testing::Values(
        ErrorCase{"NoRouteMark", Format::Table, "3\t2\n1\t1\n", NoRouteMark, 0},
        ErrorCase{"SecondRouteMark", Format::Table, "3\t2\n>\n1\t1\n>\n",
                  SecondRouteMark, 4},
        ErrorCase{"MissingTime", Format::Table, "3\t0\n>\n1\t1\n",
                  MissingTime(2, 1), 3},
        ErrorCase{"NegativeTime", Format::Table, "3\t-2\n>\n1\t1\n",
                  NegativeTime(2, 1), 1},
        ErrorCase{"BadMachine", Format::Table, "3\t2\n>\n1\t2\n",
                  BadMachine(2, 2), 3},
        // Part by part as the bundled format's builder goes, whatever the
        // rows' order.
        ErrorCase{"FirstFaultByPart", Format::Table, "3\t2\n>\n1\t7\n9\t1\n",
                  BadMachine(1, 9), 4},
        ErrorCase{"NotANumber", Format::Table, "3\t2\n4\t2,5\n>\n1\t1\n",
                  NotAnInteger("2,5"), 2},
        ErrorCase{"QuotedNumber", Format::Table, "3\t2\n>\n1\t\"1\"\n",
                  NotAnInteger("1"), 3},
        ErrorCase{"NumberTooLarge", Format::Table, "3\t2147483648\n>\n1\t1\n",
                  NumberTooLarge, 1},
        ErrorCase{"UnclosedQuote", Format::Table, "\"a\t3\n>\n1\n",
                  UnclosedQuote, 1},
        ErrorCase{"TooManyParts", Format::Table,
                  std::string(100000, '\t') + "1\n>\n",
                  PartCountOutOfRange(100001), 0},
        ErrorCase{"TooManyMachines", Format::Table,
                  [] {
                    std::string rows;
                    // Counts 0 to 10000 inclusive, which gives 10001 rows of times and so one
                    // machine above the cap.
                    for (int m = 0; m <= 10000; ++m) {
                      rows += "1\t1\n";
                    }
                    return rows + ">\n";
                  }(),
                  MachineCountOutOfRange(10001), 0}),
    support::ByName());

// ---------------------------------------------------------------------------
// Each format written and read back: the same instance, as far as the
// format carries it; or the writer's reason why it cannot.

struct Source {
  // Rows of the round trip refer to an instance by this name, and the test looks it up, so names
  // have to be unique within Sources.
  const char *Name;
  Instance Of;
};

const std::vector<Source> &Sources() {
  // Built once, at the first call, which comes from a running test, so a file that cannot be read
  // is reported there; later tests get the same list. The checks inside are EXPECT because ASSERT
  // returns without a value, which a lambda that returns the list does not allow.
  static const std::vector<Source> sources = [] {
    Instance ft06;
    Instance ta01;
    Instance ft10;
    EXPECT_EQ(ReadOrLib(Instances("ft06.txt"), {}, ft06), std::nullopt);
    EXPECT_EQ(ReadTaillard(Instances("ta01.taillard.txt"), {}, ta01),
              std::nullopt);
    EXPECT_EQ(ReadJson(Instances("ft10.json"), {}, ft10), std::nullopt);
    // The hand-made instances each strain some writer. "Known" has quotes and a backslash in its
    // name and three different bounds, so that swapped ones would show. "Labelled" has a label
    // that looks like a number and one that looks like the route mark, both of which a table must
    // still read back as labels.
    return std::vector<Source>{
        {"ft06", ft06},
        {"ta01", ta01},
        {"ft10", ft10},
        {"Known", Named(TwoByTwo, "два \"x\" \\ y", {55, 50, 60})},
        // Gaps, a repeated visit of one time, an unused machine, a part
        // without a route, labels.
        {"Labelled", Labelled(Make(3, {{{0, 1, 3}, {1, 3, 2}},
                                       {{0, 1, 4}, {1, 2, 4}, {0, 3, 4}},
                                       {}}),
                              {"A", "B\"s", "7"}, {"Mill", "", ">"})},
        // Machine 1 twice with two times: no table has a cell for both.
        {"TwoTimes", Make(2, {{{0, 1, 1}, {0, 2, 2}}})},
    };
  }();
  return sources;
}

// The expected refusal is the bare reason; the test wraps it in the writer's full message together
// with the format's name.
struct RoundTripCase {
  const char *Name;
  const char *Source;
  Format To;
  std::string Refusal = {}; // empty: written
};

std::vector<RouteOperation> OperationsOf(const Instance &instance) {
  std::vector<RouteOperation> operations;
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    for (const Operation &op : instance.Route(p)) {
      // The bundled form counts machines from 1 and the instance from 0, while steps already start
      // at 1. Part 2's first operation in TwoByTwo, {1, 1, 4}, becomes {2, 1, 2, 4}: part, step,
      // machine, time. The narrowing is harmless for whatever the bundled format accepts, since
      // longer times are refused on writing.
      operations.push_back({p + 1, op.Step, op.Machine + 1,
                            static_cast<std::int32_t>(op.Duration)});
    }
  }
  return operations;
}

// The operations the bundled reader makes of a text, 1-based.
std::vector<RouteOperation> NativeOperations(std::string_view text) {
  ShopModel model;
  EXPECT_EQ(LoadSourceText(model, text), std::nullopt) << text;
  // The reader may accept a text and still leave notes about it. A text that the program wrote
  // itself must give rise to none.
  EXPECT_EQ(model.Notes, std::vector<ReadingNote>{}) << text;
  return OperationsOf(model.Shop);
}

class RoundTrip : public testing::TestWithParam<RoundTripCase> {};

// A row ends in one of three ways: the writer refuses with the stated reason, the bundled format
// is read back and compared by operations, or the format's own reader gives an instance to compare
// whole.
TEST_P(RoundTrip, ReadsBackTheSameInstance) {
  const RoundTripCase &c = GetParam();
  const Instance *source = nullptr;
  for (const Source &s : Sources()) {
    if (std::string_view(s.Name) == c.Source) {
      source = &s.Of;
    }
  }
  // A misspelt source name in the table fails here, before the pointer is used.
  ASSERT_NE(source, nullptr);
  std::string text;
  const LoadError written = WriteInstance(*source, c.To, text);
  if (!c.Refusal.empty()) {
    EXPECT_EQ(written, (DataError{CannotWrite(FormatName(c.To), c.Refusal)}));
    // A refusal must leave no partial text that a caller could take for a file.
    EXPECT_EQ(text, "");
    return;
  }
  ASSERT_EQ(written, std::nullopt);
  if (c.To == Format::Native) {
    // Both sides go through OperationsOf, so names, labels and bounds take no part in the
    // comparison. This is why the labelled instance can pass here although its labels are not
    // looked at.
    EXPECT_EQ(NativeOperations(text), OperationsOf(*source)) << text;
    return;
  }
  Instance back;
  ASSERT_EQ(ReaderOf(c.To)(text, {}, back), std::nullopt) << text;
  // The source is first reduced to what the format can carry; comparing with the source itself
  // would fail wherever a format has no place for a name, a label or a bound.
  EXPECT_EQ(back, support::CarriedBy(*source, c.To)) << text;
  // A text recognised by content is recognised as what it is.
  if (c.To != Format::OrLib) {
    // OR-Library is left out because DetectFormat gives no answer for such texts; only
    // LooksLikeOrLib speaks of them.
    EXPECT_EQ(DetectFormat(text), c.To) << text;
  }
}

// Six sources go to five formats each. ft10 is too large for the bundled format in both parts and
// machines, and the parts are named. "Labelled" has a first part of 2 operations on 3 machines,
// which the formats with full rows cannot hold. "TwoTimes" visits machine 1 twice but has 2
// operations on 2 machines, so those formats take it, while the bundled format and the table, with
// a single time per part and machine, refuse it.
INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTrip,
    testing::Values(
        RoundTripCase{"ft06ToNative", "ft06", Format::Native},
        RoundTripCase{"ft06ToOrLib", "ft06", Format::OrLib},
        RoundTripCase{"ft06ToTaillard", "ft06", Format::Taillard},
        RoundTripCase{"ft06ToJson", "ft06", Format::Json},
        RoundTripCase{"ft06ToTable", "ft06", Format::Table},
        RoundTripCase{"ta01ToNative", "ta01", Format::Native,
                      NativeTooMany("деталей", 15)},
        RoundTripCase{"ta01ToOrLib", "ta01", Format::OrLib},
        RoundTripCase{"ta01ToTaillard", "ta01", Format::Taillard},
        RoundTripCase{"ta01ToJson", "ta01", Format::Json},
        RoundTripCase{"ta01ToTable", "ta01", Format::Table},
        RoundTripCase{"ft10ToNative", "ft10", Format::Native,
                      NativeTooMany("деталей", 10)},
        RoundTripCase{"ft10ToOrLib", "ft10", Format::OrLib},
        RoundTripCase{"ft10ToTaillard", "ft10", Format::Taillard},
        RoundTripCase{"ft10ToJson", "ft10", Format::Json},
        RoundTripCase{"ft10ToTable", "ft10", Format::Table},
        RoundTripCase{"KnownToNative", "Known", Format::Native},
        RoundTripCase{"KnownToOrLib", "Known", Format::OrLib},
        RoundTripCase{"KnownToTaillard", "Known", Format::Taillard},
        RoundTripCase{"KnownToJson", "Known", Format::Json},
        RoundTripCase{"KnownToTable", "Known", Format::Table},
        RoundTripCase{"LabelledToNative", "Labelled", Format::Native},
        RoundTripCase{"LabelledToOrLib", "Labelled", Format::OrLib,
                      RouteNotOfMachineCount(1, 2, 3)},
        RoundTripCase{"LabelledToTaillard", "Labelled", Format::Taillard,
                      RouteNotOfMachineCount(1, 2, 3)},
        RoundTripCase{"LabelledToJson", "Labelled", Format::Json,
                      RouteNotOfMachineCount(1, 2, 3)},
        RoundTripCase{"LabelledToTable", "Labelled", Format::Table},
        RoundTripCase{"TwoTimesToNative", "TwoTimes", Format::Native,
                      TwoTimesOnMachine(1, 1)},
        RoundTripCase{"TwoTimesToOrLib", "TwoTimes", Format::OrLib},
        RoundTripCase{"TwoTimesToTaillard", "TwoTimes", Format::Taillard},
        RoundTripCase{"TwoTimesToJson", "TwoTimes", Format::Json},
        RoundTripCase{"TwoTimesToTable", "TwoTimes", Format::Table,
                      TwoTimesOnMachine(1, 1)}),
    support::ByName());

// ---------------------------------------------------------------------------
// What the writers cannot say.

struct RefusalCase {
  // Reason is the inner text only, as in the round trip. The instances are made by hand, since no
  // reader would yield some of them, such as one without parts.
  const char *Name;
  Instance Of;
  Format To;
  std::string Reason;
};

// parts parts of one operation each on machine 1, of time each.
Instance Parts(std::int32_t parts, Time time, std::int32_t machines = 1) {
  // The parentheses pick the vector's constructor of a count and a value, so the one-operation
  // route is repeated for each part. More machines than one simply stay without work, which is how
  // a row gets ten machines with a single part.
  return Make(machines, std::vector<std::vector<Operation>>(
                            static_cast<std::size_t>(parts), {{0, 1, time}}));
}

class Refusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, SayWhichCap) {
  const RefusalCase &c = GetParam();
  // Starts filled, so that the check for an empty text at the end proves that the writer clears it
  // and did not merely leave it alone.
  std::string text = "left over";
  EXPECT_EQ(WriteInstance(c.Of, c.To, text),
            (DataError{CannotWrite(FormatName(c.To), c.Reason)}));
  EXPECT_EQ(text, "");
}

// The bundled format's counts stop at nine. For steps it is the number that matters and not how
// many there are: a lone operation at step 10 is refused. A time of 2 to the power 31 is one above
// the largest 32-bit value. Without parts the writers say so even if there are no machines either,
// as the JSON row shows, so the row about machines needs one part with an empty route.
INSTANTIATE_TEST_SUITE_P(
    Formats, Refusals,
    testing::Values(
        RefusalCase{"NativeTenParts", Parts(10, 1), Format::Native,
                    NativeTooMany("деталей", 10)},
        RefusalCase{"NativeTenMachines", Parts(1, 1, 10), Format::Native,
                    NativeTooMany("станков", 10)},
        RefusalCase{"NativeTenSteps", Make(1, {{{0, 10, 1}}}), Format::Native,
                    NativeTooMany("шагов маршрута", 10)},
        RefusalCase{"NativeTimeBeyond", Parts(1, Time{1} << 31), Format::Native,
                    TimeAboveNative(1, 1)},
        // Eight times of ten digits: 87 characters.
        RefusalCase{"NativeLongLine", Parts(8, 1'000'000'000), Format::Native,
                    NativeLineTooLong("строка времён 1 станка")},
        RefusalCase{"OrLibNoParts", Make(1, {}), Format::OrLib, NoParts},
        RefusalCase{"OrLibNameOfTwoLines", Named(Parts(1, 1), "a\nb"),
                    Format::OrLib, NameWithLineBreak},
        RefusalCase{"OrLibNameWithEdgeBlank", Named(Parts(1, 1), "a "),
                    Format::OrLib, NameWithEdgeBlanks},
        RefusalCase{"JsonNoParts", Make(0, {}), Format::Json, NoParts},
        RefusalCase{"TaillardNoMachines", Make(0, {{}}), Format::Taillard,
                    NoMachines},
        RefusalCase{"TableLabelOfTwoLines", Labelled(Parts(1, 1), {"a\r"}, {}),
                    Format::Table, NameWithLineBreak}),
    support::ByName());

// The bundled reader reads a line's numbers within its first 78
// characters: a line of exactly 78 is written, and read whole.
TEST(Refusals, NativeLineOfSeventyEightCharacters) {
  Instance instance = Parts(8, 1'000'000'000);
  // The shortened last time brings the line to the limit: seven times of ten digits, one of a
  // single digit and seven separators are 70 + 1 + 7 = 78. With all eight at ten digits it would
  // be 87, the refused row above.
  instance.Operations.back().Duration = 1;
  std::string text;
  ASSERT_EQ(WriteInstance(instance, Format::Native, text), std::nullopt);
  EXPECT_EQ(text.find('\n'), 78U);
  EXPECT_EQ(NativeOperations(text), OperationsOf(instance));
}

// The scanner reads up to seven digits eight bytes at once, and the rest
// byte by byte: both must read what the plain parser reads, at every
// length, before a blank, at the line's end, or into a word.
TEST(IntegerScanner, ReadsEveryLengthAsParseIntegerDoes) {
  // Grows by one digit per round, from "7" and "74" up to twenty digits. That crosses the change
  // from seven to eight digits, where the scanner's way of reading changes, and goes past the
  // nineteen digits of the largest std::int64_t.
  std::string digits;
  for (int length = 1; length <= 20; ++length) {
    digits += static_cast<char>('0' + (length * 7) % 10);
    // The tails vary what lies behind the digits. A long one leaves eight bytes to load at once,
    // while the empty one ends the text right after the number, where a wide read would run over.
    // The last two attach characters that turn the digits into a word, one with a letter and one
    // with a minus sign.
    for (const std::string &after :
         {std::string(" 1234567890"), std::string("\t\t"), std::string(),
          std::string("x 12345678"), std::string("-1 12345678")}) {
      const std::string line = digits + after;
      std::int64_t expected = 0;
      // The expected answer comes from the plain parser on the first word alone, cut at the first
      // space or tab. With an empty tail nothing is found, and substr then takes the whole line.
      const bool number = formats::ParseInteger(
          line.substr(0, line.find_first_of(" \t")), expected);
      formats::IntegerScanner scanner(line);
      // No line here stands for a negative number, so -1 left in place would show that the scanner
      // reported a number without storing it.
      std::int64_t value = -1;
      std::string_view word;
      const auto read = scanner.Next(value, word);
      ASSERT_EQ(read, number ? formats::IntegerScanner::Number
                             : formats::IntegerScanner::NotNumber)
          << line;
      if (number) {
        EXPECT_EQ(value, expected) << line;
      } else {
        // A refused word must come back whole, with the digits already read: "74x" and not just
        // "x". The readers quote it in their message.
        EXPECT_EQ(word, line.substr(0, line.find(' '))) << line;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Recognition by content.

struct DetectCase {
  // The two answers are separate because a text that resembles OR-Library is only hinted at and
  // not recognised. No row expects both a format and the likeness.
  const char *Name;
  std::string Text;
  std::optional<Format> Detected;
  bool OrLibLike = false;
};

class Detection : public testing::TestWithParam<DetectCase> {};

TEST_P(Detection, RecognisesOnlyTheUnambiguous) {
  const DetectCase &c = GetParam();
  // Both functions see every text, so a row for one format also checks that the other function
  // keeps quiet.
  EXPECT_EQ(DetectFormat(c.Text), c.Detected);
  EXPECT_EQ(LooksLikeOrLib(c.Text), c.OrLibLike);
}

// A table needs both a route mark and separated columns: tabs without ">" are not enough, nor is a
// single column whose semicolon starts a comment. For OR-Library the first row decides: "3 3"
// calls for three pairs, so a row of two numbers does not count, while a zero time in the second
// row of "2 1" does not matter. The sample files are read when the table is built, before its
// tests run.
INSTANTIATE_TEST_SUITE_P(
    Formats, Detection,
    testing::Values(
        DetectCase{"Json", " \n\t{\"duration_matrix\": []}", Format::Json},
        DetectCase{"Taillard", "\n" + Header + "1 1 0 0 0 0\n",
                   Format::Taillard},
        DetectCase{"TabTable", "\tA\tB\nM\t3\t2\n>\n\t1\t1\n", Format::Table},
        DetectCase{"SemicolonTable", "3;2\n2;5\n>\n1;2\n", Format::Table},
        // Commas are decimal commas as often as separators: only when asked.
        DetectCase{"CommaTable", "3,2\n>\n1,2\n", std::nullopt},
        DetectCase{"TabsWithoutRouteMark", "3\t2\n1\t1\n", std::nullopt},
        DetectCase{"OneColumnWithComment", "3 ; c\n>\n1\n", std::nullopt},
        // The bundled format's own: comments after ";", tabs before numbers.
        DetectCase{"NativeSample", ReadFile(ALGORITHM5_SAMPLE_DATA),
                   std::nullopt},
        DetectCase{"NativeWithTabsAndComments",
                   "\t3 2 4 ; 5\n\t2 5 1\n>\n\t1 2 3 ; 1\t2\n", std::nullopt},
        DetectCase{"Empty", "", std::nullopt},
        DetectCase{"OrLib", Instances("ft06.txt"), std::nullopt, true},
        DetectCase{"OrLibBare", Instances("ta01.txt"), std::nullopt, true},
        DetectCase{"OrLibCollection", Collection, std::nullopt, true},
        // A fault past the first row still looks like one.
        DetectCase{"OrLibFaultLater", "2 1\n0 5\n0 0\n", std::nullopt, true},
        DetectCase{"PairsTooFew", "3 3\n1 2\n", std::nullopt}),
    support::ByName());

TEST(Detection, NamesAndTheHint) {
  // The list is written out by hand, so a new format has to be added here to have its name checked
  // in both directions.
  for (const Format format : {Format::Native, Format::OrLib, Format::Taillard,
                              Format::Json, Format::Table}) {
    EXPECT_EQ(FormatNamed(FormatName(format)), format);
  }
  EXPECT_EQ(FormatNamed("csv"), std::nullopt);
  // Compares the characters, not the pointers. The hint quotes the option the user should type, so
  // its wording has to change along with that option.
  EXPECT_STREQ(OrLibHint, "Похоже на формат OR-Library: откройте файл с "
                          "--format orlib или выберите этот тип файла в окне "
                          "открытия");
}

} // namespace
} // namespace shop
