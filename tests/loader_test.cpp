/*
 * Checks the path from a data file's bytes to a ShopModel, in tables of cases that pair a short
 * source text with its exact outcome. ScanSourceText is tested alone for the raw cells and notes,
 * LoadSourceText for errors and for the instance built from the tables, and LoadSourceData for
 * what a real file adds. LoadInstance comes last, with the same text read in two formats. Lines in
 * notes and errors count from 1, while block, column and row indices count from 0, so an
 * expectation often mixes both.
 */
#include "example_data.h"
#include "files.h"
#include "messages.h"
#include "param_name.h"
#include "source_loader.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace shop {

// Failures name a note as the user reads it.
void PrintTo(const ReadingNote &note, std::ostream *out) {
  *out << messages::NoteText(note);
}

namespace {

using namespace std::string_literals;

// One expected entry of the source tables. The indices stand in the order of SourceTables: block,
// then column, then row, so a line of text varies the second index and not the third.
struct Cell {
  // Block 0 holds the times and block 1 the routes. A column is a part in both, but a row is a
  // machine among the times and a step among the routes.
  int Block, Column, Row;
  // A processing time in block 0, a machine number counted from 1 in block 1. So {0, 1, 1, 5} says
  // that part 2 takes 5 on machine 2, and {1, 1, 0, 2} that its first step is on machine 2.
  std::int32_t Value;
};

// The example as a file whose last line has no line break.
const std::string ExampleSource(ExampleData, std::strlen(ExampleData) - 1);

// The cells in the order of the text, row by row, the nine times before the nine routes. Several
// cases share them, so a variant spelling of the example (CRLF, a final break, a long comment)
// must give the same tables.
const std::vector<Cell> ExampleCells = {
    {0, 0, 0, 3}, {0, 1, 0, 2}, {0, 2, 0, 4}, {0, 0, 1, 2}, {0, 1, 1, 5},
    {0, 2, 1, 1}, {0, 0, 2, 4}, {0, 1, 2, 1}, {0, 2, 2, 3}, {1, 0, 0, 1},
    {1, 1, 0, 2}, {1, 2, 0, 3}, {1, 0, 1, 2}, {1, 1, 1, 3}, {1, 2, 1, 1},
    {1, 0, 2, 3}, {1, 1, 2, 1}, {1, 2, 2, 2}};

// Short names for the expected lists below. The first six come from the scan itself. Unrouted
// needs both finished tables, so it appears with LoadSourceText and in no ScanCase, even where a
// case has times and no routes.
constexpr NoteKind Tab = NoteKind::TabBeforeNumber;
constexpr NoteKind Long = NoteKind::LongLine;
constexpr NoteKind Twice = NoteKind::ReadTwice;
constexpr NoteKind Comment = NoteKind::NumbersInComment;
constexpr NoteKind Comma = NoteKind::DecimalComma;
constexpr NoteKind Minus = NoteKind::LoneMinus;
constexpr NoteKind Unrouted = NoteKind::PartWithoutRoute;

// A text that scans without an error, with everything the scan must leave behind. Texts that fail
// belong in ErrorCase.
struct ScanCase {
  const char *Name;
  std::string Source;
  // A number that is passed over takes no column, so the next one read moves left: after a broken
  // byte order mark, "5 6" puts 6 in column 0. A listed value of 0 changes nothing in the check
  // but shows that a 0 was read and took a column, as "-0" does.
  std::vector<Cell> Cells;             // every other cell must be 0
  // Left out, it means that the scan must give no note at all, since the whole list is compared,
  // order included.
  std::vector<ReadingNote> Notes = {}; // and no other note given
};

// Lines 1 to count, each with the note kind.
std::vector<ReadingNote> NotesOnLines(std::int64_t count, NoteKind kind) {
  // Serves the case of the cap: of MaxNotes + 5 lines that each deserve a note, the first MaxNotes
  // are expected and the last five leave no trace.
  std::vector<ReadingNote> notes;
  for (std::int64_t line = 1; line <= count; ++line) {
    notes.push_back({line, kind});
  }
  return notes;
}

// Used to repeat a line whose number stands behind a tab and is not read. Such a line counts as no
// row, so the text can run far past nine lines without failing with TooManyOperations.
std::string Repeated(const std::string &text, std::size_t times) {
  std::string all;
  for (std::size_t i = 0; i < times; ++i) {
    all += text;
  }
  return all;
}

class Scanner : public testing::TestWithParam<ScanCase> {};

// Sets the model up dirty, scans, then compares the notes and both whole tables, so a value in a
// wrong place fails twice: where it is and where it should be.
TEST_P(Scanner, FillsExactlyTheseCellsAndNotes) {
  const ScanCase &c = GetParam();
  ShopModel model;
  // Scanning starts from zeroed tables and no notes.
  model.SourceTables[1][9][9] = 77;
  // A note left from an earlier load. If the scan appended to the list without emptying it, this
  // one would come first and the comparison would fail in every case.
  model.Notes = {{99, Long}};
  // Stops the case here on an error, as the tables of a scan that was cut short say nothing about
  // the cells.
  ASSERT_EQ(ScanSourceText(model, c.Source), std::nullopt);
  EXPECT_EQ(model.Notes, c.Notes);
  // The braces zero every cell, which is what makes an unlisted cell an expectation of 0.
  TSourceTables expected = {};
  for (const Cell &cell : c.Cells) {
    expected[cell.Block][cell.Column][cell.Row] = cell.Value;
  }
  // Compared cell by cell so that a failure names its block, column and row instead of printing
  // two whole tables.
  for (int b = 0; b < 2; ++b) {
    for (int col = 0; col < SlotCount; ++col) {
      for (int row = 0; row < SlotCount; ++row) {
        EXPECT_EQ(model.SourceTables[b][col][row], expected[b][col][row])
            << "block " << b << " column " << col << " row " << row;
      }
    }
  }
}

// Some rules show only when cases are compared. The route mark restarts the rows but not the
// columns: in "1 2 > 3" the 3 lands in route row 0, column 2, and a mark alone on its line takes
// up no row. A second mark goes back to route row 0 and replaces just what is written again: "0 1"
// turns the first 1 into 0, while route row 1 keeps its value from before.
INSTANTIATE_TEST_SUITE_P(
    Source, Scanner,
    testing::Values(
        ScanCase{"Example", ExampleSource, ExampleCells},
        ScanCase{"ExampleWithFinalBreak", ExampleSource + "\n"s, ExampleCells},
        ScanCase{"ExampleWithCrLf",
                 "3 2 4\r\n2 5 1\r\n4 1 3\r\n>\r\n1 2 3\r\n2 3 1\r\n3 1 2\r\n",
                 ExampleCells},
        ScanCase{"EmptyFile", "", {}},
        // As a table saved with ";" between its columns has it.
        ScanCase{"CommentEndsTheLine", "5;6\n", {{0, 0, 0, 5}}, {{1, Comment}}},
        // Its tail past the 78th character is no line of its own: neither
        // the numbers nor the mark in it count.
        ScanCase{"LongCommentRunsToTheLineEnd",
                 "3 2 4\n"
                 "; machine 2 was re-measured on the second shift; the old "
                 "values for parts 1 2 3 were 9 9 9\n"
                 "2 5 1\n4 1 3\n>\n1 2 3\n2 3 1\n3 1 2\n",
                 ExampleCells},
        ScanCase{"RouteMarkInALongCommentTail",
                 "1\n; " + std::string(80, 'x') + " > 2\n3\n",
                 {{0, 0, 0, 1}, {0, 0, 1, 3}}},
        ScanCase{"CommentFromThe78thCharacter",
                 std::string(77, ' ') + "; 5\n6\n",
                 {{0, 0, 0, 6}}},
        ScanCase{"CtrlZInALongCommentTailEndsTheInput",
                 "; " + std::string(80, 'x') + "\x1a\n5\n",
                 {}},
        ScanCase{"ByteOrderMarkIsSkipped",
                 "\xEF\xBB\xBF"
                 "3 2 4\n",
                 {{0, 0, 0, 3}, {0, 1, 0, 2}, {0, 2, 0, 4}}},
        ScanCase{"ByteOrderMarkOnlyAtTheStart",
                 "1\n\xEF\xBB\xBF"
                 "2 3\n",
                 {{0, 0, 0, 1}, {0, 0, 1, 3}}},
        ScanCase{"StartOfAByteOrderMarkIsData",
                 "\xEF\xBB"
                 "5 6\n",
                 {{0, 0, 0, 6}}},
        ScanCase{"CommentAndEmptyLinesAreNoRows",
                 "; note\n\n   \n7\n",
                 {{0, 0, 0, 7}}},
        ScanCase{"SeveralSpaces", " 3  4\n", {{0, 0, 0, 3}, {0, 1, 0, 4}}},
        ScanCase{"TabIsNoSeparator", "1\t2\n", {{0, 0, 0, 1}}, {{1, Tab}}},
        ScanCase{"SpaceTabSpaceReadsTwice",
                 " \t 5\n",
                 {{0, 0, 0, 5}, {0, 1, 0, 5}},
                 {{1, Twice}}},
        // As pasted from a spreadsheet: the first column only, part 1.
        ScanCase{"TabSeparatedTable",
                 "; times\n3\t2\t4\n2\t5\t1\n4\t1\t3\n>\n"
                 "; routes\n1\t2\t3\n2\t3\t1\n3\t1\t2\n",
                 {{0, 0, 0, 3},
                  {0, 0, 1, 2},
                  {0, 0, 2, 4},
                  {1, 0, 0, 1},
                  {1, 0, 1, 2},
                  {1, 0, 2, 3}},
                 {{2, Tab}, {3, Tab}, {4, Tab}, {7, Tab}, {8, Tab}, {9, Tab}}},
        // The added space stands before them.
        ScanCase{"LeadingTabsAreSkipped",
                 "\t5\n\t\t-6\n",
                 {{0, 0, 0, 5}, {0, 0, 1, -6}}},
        ScanCase{"OneNotePerLineAndKindInFileOrder",
                 "1 \t 5\t6\t7\n8\t-9\n",
                 {{0, 0, 0, 1}, {0, 1, 0, 5}, {0, 2, 0, 5}, {0, 0, 1, 8}},
                 {{1, Twice}, {1, Tab}, {2, Tab}}},
        ScanCase{"NotesStopAtTheCap",
                 Repeated("x\t2\n", MaxNotes + 5),
                 {},
                 NotesOnLines(MaxNotes, Tab)},
        ScanCase{"OnlyTheFirstDigitsCount",
                 "5x 5-3 x7 >8\n",
                 {{0, 0, 0, 5}, {0, 1, 0, 5}}},
        ScanCase{"SignsAndLoneSign",
                 "+7 -0 - 5 -12\n",
                 {{0, 0, 0, 7}, {0, 1, 0, 0}, {0, 2, 0, 5}, {0, 3, 0, -12}},
                 {{1, Minus}}},
        // A "-" alone is passed over: noted where a number read after it
        // moved left. A sign on its number, or a "-" in a word or after the
        // last number, moves nothing.
        ScanCase{"LoneMinusBetweenNumbers",
                 "-5\n7 -5\n7 - 5\n- 5\n 5-3 4\n7 -\n>\n7\t-\t5\n7 -- 5\n"
                 "7 -x 5\n7 x- 5\n1 -  -  2 ; - 3\n",
                 {{0, 0, 0, -5},
                  {0, 0, 1, 7},
                  {0, 1, 1, -5},
                  {0, 0, 2, 7},
                  {0, 1, 2, 5},
                  {0, 0, 3, 5},
                  {0, 0, 4, 5},
                  {0, 1, 4, 4},
                  {0, 0, 5, 7},
                  {1, 0, 0, 7},
                  {1, 0, 1, 7},
                  {1, 1, 1, 5},
                  {1, 0, 2, 7},
                  {1, 1, 2, 5},
                  {1, 0, 3, 7},
                  {1, 1, 3, 5},
                  {1, 0, 4, 1},
                  {1, 1, 4, 2}},
                 {{3, Minus}, {4, Minus}, {8, Tab}, {12, Minus}}},
        ScanCase{"LimitsOfTheRange",
                 "-2147483648 2147483647 -0002147483648 0002147483647\n",
                 {{0, 0, 0, INT32_MIN},
                  {0, 1, 0, INT32_MAX},
                  {0, 2, 0, INT32_MIN},
                  {0, 3, 0, INT32_MAX}}},
        ScanCase{"UnreadNumbersAreNotChecked",
                 "5 x99999999999 ; 99999999999\n",
                 {{0, 0, 0, 5}},
                 {{1, Comment}}},
        ScanCase{"NineNumbersFit",
                 "1 2 3 4 5 6 7 8 9\n",
                 {{0, 0, 0, 1},
                  {0, 1, 0, 2},
                  {0, 2, 0, 3},
                  {0, 3, 0, 4},
                  {0, 4, 0, 5},
                  {0, 5, 0, 6},
                  {0, 6, 0, 7},
                  {0, 7, 0, 8},
                  {0, 8, 0, 9}}},
        ScanCase{"RouteMarkKeepsTheColumn",
                 "1 2 > 3\n4\n",
                 {{0, 0, 0, 1}, {0, 1, 0, 2}, {1, 2, 0, 3}, {1, 0, 1, 4}}},
        ScanCase{"SecondMarkOverwritesRoutes",
                 "1 1\n>\n1 1\n1\n>\n0 1\n",
                 {{0, 0, 0, 1},
                  {0, 1, 0, 1},
                  {1, 0, 0, 0},
                  {1, 1, 0, 1},
                  {1, 0, 1, 1}}},
        // 77 spaces and "123": the 78-character piece ends after the "1".
        ScanCase{"LongLineIsCutAfter78Characters",
                 std::string(77, ' ') + "123\n4\n",
                 {{0, 0, 0, 1}, {0, 0, 1, 23}, {0, 0, 2, 4}},
                 {{1, Long}}},
        ScanCase{"LongLineInThreePiecesGetsOneNote",
                 "1" + std::string(77, ' ') + "2" + std::string(77, ' ') +
                     "3\n",
                 {{0, 0, 0, 1}, {0, 0, 1, 2}, {0, 0, 2, 3}},
                 {{1, Long}}},
        // No number behind the cut: read as if it were not there.
        ScanCase{"LongLineWithoutANumberBehindTheCut",
                 "1" + std::string(80, ' ') + "end ; 5\n",
                 {{0, 0, 0, 1}}},
        ScanCase{"CarriageReturnsAreDropped",
                 "1\r2\r\n3\n",
                 {{0, 0, 0, 12}, {0, 0, 1, 3}}},
        ScanCase{"CtrlZEndsTheInput",
                 "1 2\x1a 3\n4\n",
                 {{0, 0, 0, 1}, {0, 1, 0, 2}}},
        ScanCase{"NulEndsTheLineNotTheFile",
                 "1\0 2\n3\n"s,
                 {{0, 0, 0, 1}, {0, 0, 1, 3}}},
        ScanCase{"SemicolonsBetweenColumns",
                 "3;2;4\n2; 5; 1\n; 7 8\n",
                 {{0, 0, 0, 3}, {0, 0, 1, 2}},
                 {{1, Comment}, {2, Comment}}},
        // Words after the ";" are a comment, as the sample's are, also
        // when they start with a number; only numbers between ";" are a
        // table's columns.
        ScanCase{"CommentAfterNumbers",
                 "4 2 ; machine 1\n5 ;\n3 2 4 ; 12 was the old time of part "
                 "1\n3 2 4 ; 1st machine\n3 ; 2;4 x\n3 ; 2 4\n3 ; 2,5-\n",
                 {{0, 0, 0, 4},
                  {0, 1, 0, 2},
                  {0, 0, 1, 5},
                  {0, 0, 2, 3},
                  {0, 1, 2, 2},
                  {0, 2, 2, 4},
                  {0, 0, 3, 3},
                  {0, 1, 3, 2},
                  {0, 2, 3, 4},
                  {0, 0, 4, 3},
                  {0, 0, 5, 3},
                  {0, 0, 6, 3}}},
        ScanCase{"TablesSavedWithSemicolons",
                 "3 ; 2\n3;-2 ;+4;\n2,5;3.5 ; 1\n3\t;2\n",
                 {{0, 0, 0, 3}, {0, 0, 1, 3}, {0, 0, 2, 2}, {0, 0, 3, 3}},
                 {{1, Comment},
                  {2, Comment},
                  {3, Comma},
                  {3, Comment},
                  {4, Comment}}},
        ScanCase{"DecimalCommas",
                 "2,5 3, 4 1,x\n1,2,3\n",
                 {{0, 0, 0, 2},
                  {0, 1, 0, 3},
                  {0, 2, 0, 4},
                  {0, 3, 0, 1},
                  {0, 0, 1, 1}},
                 {{1, Comma}, {2, Comma}}}),
    support::ByName());

// A text that must fail to load, with the whole error: its words, its line and its detail.
struct ErrorCase {
  const char *Name;
  std::string Source;
  DataError Expected;
};

class LoadErrors : public testing::TestWithParam<ErrorCase> {};

// The first error is the first one found, not always the topmost. Faults of the scan (too many
// numbers or rows, a number out of range) end the load before the routes are checked against the
// times. A load that succeeds also fails the comparison, as an empty result equals no DataError.
TEST_P(LoadErrors, ReportTheFirstErrorWithItsLine) {
  ShopModel model;
  EXPECT_EQ(LoadSourceText(model, GetParam().Source), GetParam().Expected);
}

// A missing time is reported on the route line that needs it, a negative time on its own line
// among the times. Machine 10 passes the range check that refuses 11, and then fails for want of a
// time. The large numbers are chosen by their low 32 bits: 4294967301 is 2^32 + 5 and would pass
// for 5, and -4294967293 is 3 - 2^32 and would pass for 3.
INSTANTIATE_TEST_SUITE_P(
    Source, LoadErrors,
    testing::Values(ErrorCase{"TenthNumberOnALine",
                              "; ten parts\n1 2 3 4 5 6 7 8 9 10 x\n",
                              {messages::TooManyParts, 2, {}}},
                    ErrorCase{"LineAfterALongComment",
                              "; " + std::string(100, 'x') +
                                  "\n1 2 3 4 5 6 7 8 9 10\n",
                              {messages::TooManyParts, 2, {}}},
                    ErrorCase{"TenthNumberAfterTheRouteMark",
                              "1 2 3 4 5 > 6 7 8 9 10\n",
                              {messages::TooManyParts, 1, {}}},
                    // Were read as their low 32 bits: a negative time, a
                    // route to machine 5, a time of 3.
                    ErrorCase{"NumberAboveTheRange",
                              "2147483648\n>\n1\n",
                              {messages::NumberTooLarge, 1, {}}},
                    ErrorCase{"NumberWhoseLowBitsAreSmall",
                              "1\n>\n4294967301\n",
                              {messages::NumberTooLarge, 3, {}}},
                    ErrorCase{"NumberBelowTheRange",
                              "1 2\n-4294967293\n>\n2 2\n",
                              {messages::NumberTooLarge, 2, {}}},
                    // Checked as it is read, before it counts as a part.
                    ErrorCase{"TenthNumberOutOfRange",
                              "1 2 3 4 5 6 7 8 9 -99999999999\n",
                              {messages::NumberTooLarge, 1, {}}},
                    ErrorCase{"TenthRowOfTimes",
                              "1\n1\n1\n1\n1\n1\n1\n1\n1\n; gap\n1\n>\n",
                              {messages::TooManyOperations, 11, {}}},
                    ErrorCase{"TenthRowOfRoutes",
                              "1\n>\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n",
                              {messages::TooManyOperations, 12, {}}},
                    ErrorCase{"MissingTime",
                              "1 0\n>\n1 1\n",
                              {messages::MissingTime(2, 1), 3, {}}},
                    ErrorCase{"MachineTenHasNoTime",
                              "1\n>\n10\n",
                              {messages::MissingTime(1, 10), 3, {}}},
                    ErrorCase{"MachineBelowOne",
                              "1\n>\n; negative\n-1\n",
                              {messages::BadMachine(1, -1), 4, {}}},
                    ErrorCase{"MachineAboveTen",
                              "1 1\n>\n1 11\n",
                              {messages::BadMachine(2, 11), 3, {}}},
                    ErrorCase{"NegativeTime",
                              "1\n2 -5\n>\n1 2\n",
                              {messages::NegativeTime(2, 2), 2, {}}},
                    // Checks run part by part, step by step: part 1's second
                    // step is found before part 2's first.
                    ErrorCase{"PartByPartOrder",
                              "1 0\n>\n1 1\n12\n",
                              {messages::BadMachine(1, 12), 4, {}}}),
    support::ByName());

// Pins the words the user reads. The other tests compare against the same constants and functions,
// so a changed text would pass them unnoticed.
TEST(LoadErrors, TextsAreExact) {
  // These constants are compared as C strings, by their characters; EXPECT_EQ on two char pointers
  // would compare addresses.
  EXPECT_STREQ(messages::FileNotFound, "Файл с исходными данными не найден");
  EXPECT_STREQ(messages::TooManyParts, "Слишком много деталей");
  EXPECT_STREQ(messages::TooManyOperations, "Слишком много операций");
  EXPECT_STREQ(messages::TimeTooLarge, "Слишком большое время обработки");
  EXPECT_STREQ(messages::NumberTooLarge,
               "Слишком большое число в исходных данных.");
  // The part comes first and the machine second, both counted from 1. The two are plain numbers,
  // so swapped arguments would compile; different values here catch that.
  EXPECT_EQ(messages::MissingTime(3, 7),
            "Не указано время обработки 3 детали на 7 станке.");
  EXPECT_EQ(messages::NegativeTime(2, 5),
            "Отрицательное время обработки 2 детали на 5 станке.");
  // The part is still the first argument, although the sentence names the machine first.
  EXPECT_EQ(messages::BadMachine(6, -4),
            "Неверный номер станка -4 в маршруте 6 детали.");
  EXPECT_EQ(messages::NoteText({7, Tab}),
            "строка 7: число после табуляции не прочитано");
  EXPECT_EQ(messages::NoteText({12, Long}),
            "строка 12 длиннее 78 знаков: её конец прочитан как отдельная "
            "строка");
  EXPECT_EQ(messages::NoteText({3, Twice}), "строка 3: число прочитано дважды");
  EXPECT_EQ(messages::NoteText({4, Comment}),
            "строка 4: числа после «;» прочитаны как комментарий — разделяйте "
            "числа пробелами");
  EXPECT_EQ(messages::NoteText({5, Comma}),
            "строка 5: число прочитано только до «,» — пишите целые числа "
            "через пробел");
  EXPECT_EQ(messages::NoteText({7, Minus}),
            "строка 7: отдельный «-» пропущен, и числа после него сдвинулись "
            "на столбец влево — пишите 0 или «-» вплотную к числу");
  // The third member of a note is the part, counted from 1. The kinds above leave it out, as their
  // texts speak of a line alone.
  EXPECT_EQ(messages::NoteText({6, Unrouted, 2}),
            "строка 6: у детали 2 есть время обработки, но нет маршрута, и она "
            "не запланирована — укажите её станки после «>»");
}

// Only the notes on numbers not read, or read otherwise than written,
// warn before the chart.
TEST(ReadingNotes, ThoseOnNumbersMisreadAreTold) {
  // Each of these means that a number was skipped, doubled, cut short or put in another column or
  // row, so the chart may not show what was written.
  for (const NoteKind kind : {Tab, Long, Twice, Comment, Comma, Minus}) {
    EXPECT_TRUE(MisreadsNumbers(kind)) << messages::NoteText({1, kind});
  }
  // A part without a route had its numbers read as written; it is left out of the schedule, which
  // is another matter.
  EXPECT_FALSE(MisreadsNumbers(Unrouted));
}

// The tables' columns are the parts, up to the last that holds a number
// other than 0 (a part without operations keeps its slot, so that numbers
// stay as written); each operation's step is its route row, gaps counted.
TEST(Build, MakesTheInstanceOfTheTables) {
  ShopModel model;
  // Part 1 goes to machine 1 in route rows 1 and 3, part 2 to machine 2 in row 1. Part 3 has a
  // time and no route, and the fourth column holds zeros alone.
  ASSERT_EQ(LoadSourceText(model, "3 0 4 0\n0 5 0 0\n>\n1 2 0 0\n0 0 0 "
                                  "0\n1 0 0 0\n"),
            std::nullopt);
  Instance expected;
  expected.MachineCount = 2;
  // The second number is the step, the third the time. Part 1's operations have steps 1 and 3, not
  // 1 and 2, because the route row of zeros between them is counted.
  expected.Operations = {{0, 1, 3}, {0, 3, 3}, {1, 1, 5}};
  // Part p's operations run from entry p up to, but not including, entry p + 1, so three parts
  // need four entries. Part 3 has the empty range from 3 to 3, and the column of zeros gets no
  // entry.
  expected.PartBegin = {0, 2, 3, 3};
  expected.Horizon = FarFuture;
  EXPECT_EQ(model.Shop, expected);
}

// Never scheduled: noted where its first time stands, among the scan's
// notes in file order, one for each such part.
TEST(Build, NotesPartsWithTimesAndNoRoute) {
  ShopModel model;
  ASSERT_EQ(LoadSourceText(model, "1 0 2 3\t9\n1\t5\n0 7\n>\n1\n"),
            std::nullopt);
  EXPECT_EQ(model.Notes, (std::vector<ReadingNote>{{1, Tab},
                                                   {1, Unrouted, 3},
                                                   {1, Unrouted, 4},
                                                   {2, Tab},
                                                   {3, Unrouted, 2}}));
}

// The path of a program and the path of the data file expected beside it.
struct PathCase {
  const char *Executable;
  const char *Source;
};

class SourcePath : public testing::TestWithParam<PathCase> {};

TEST_P(SourcePath, ReplacesTheLastComponentsExtension) {
  EXPECT_EQ(SourcePathFor(GetParam().Executable), GetParam().Source);
}

// A dot counts only behind the last slash, so "my.tools" stays whole and ".txt" is appended to a
// name without a dot. Where a name has several dots, just the part from the last one is replaced:
// "b.c.d" becomes "b.c.txt".
INSTANTIATE_TEST_SUITE_P(
    Source, SourcePath,
    testing::Values(PathCase{"/usr/lib/algorithm5/algorithm5",
                             "/usr/lib/algorithm5/algorithm5.txt"},
                    PathCase{"/opt/my.tools/algorithm5",
                             "/opt/my.tools/algorithm5.txt"},
                    PathCase{"/opt/tools/Optim.exe", "/opt/tools/Optim.txt"},
                    PathCase{"/a/b.c.d", "/a/b.c.txt"},
                    PathCase{"algorithm5", "algorithm5.txt"}));

// Tests that need a real file. GoogleTest builds the fixture anew for each test, so none sees a
// file that another one wrote.
class SourceFile : public testing::Test {
protected:
  TempDir Dir;
};

// Scanner's Example case pins the cells of this very text, so equal tables carry that result over
// to the reading of files.
TEST_F(SourceFile, LoadsLikeTheSameText) {
  const auto path = Dir / "data.txt";
  WriteFile(path, ExampleSource);
  ShopModel fromFile, fromText;
  ASSERT_EQ(LoadSourceData(fromFile, path.string()), std::nullopt);
  ASSERT_EQ(LoadSourceText(fromText, ExampleSource), std::nullopt);
  EXPECT_EQ(fromFile.SourceTables, fromText.SourceTables);
}

// Aligned columns, trailing comments, a commented header line per block.
TEST_F(SourceFile, TheSampleReadsWithoutNotes) {
  ShopModel model;
  ASSERT_EQ(LoadSourceData(model, ALGORITHM5_SAMPLE_DATA), std::nullopt);
  // An empty list says two things: no number of the sample was misread, and no part in it has
  // times without a route.
  EXPECT_EQ(model.Notes, std::vector<ReadingNote>{});
  // A value at the far end of the times shows that they were read to the last; had reading stopped
  // early, this cell would still be 0.
  EXPECT_EQ(model.TimeTable()[5][4], 1); // the last time: part 6, machine 5
}

// Both failures carry the same text for the user and differ in the detail, which is the system's
// own reason.
TEST_F(SourceFile, MissingFileAndDirectoryAreNotFound) {
  ShopModel model;
  EXPECT_EQ(LoadSourceData(model, (Dir / "none.txt").string()),
            (DataError{messages::FileNotFound, 0, std::strerror(ENOENT)}));
  EXPECT_EQ(LoadSourceData(model, Dir.Path().string()),
            (DataError{messages::FileNotFound, 0, std::strerror(EISDIR)}));
}

} // namespace
} // namespace shop

namespace shop {
namespace {

// A text to be read as Format::Native, whatever format it is really in.
struct HintCase {
  const char *Name;
  const char *Text;
  // Whether the native read ends in an error. When it does not, the hint can still come with the
  // notes.
  bool Fails;
  bool Hinted;
};

class OrLibHint : public testing::TestWithParam<HintCase> {};

// A bundled read that fails or reads only in part says so where the text
// looks like OR-Library's; a good bundled file, or another text, never.
TEST_P(OrLibHint, FollowsTheErrorOrTheNotes) {
  const HintCase &c = GetParam();
  ShopModel model;
  // The format is given and not detected, so a text in the other format is read by the wrong
  // rules, as when a user opens it so.
  const LoadError error = LoadInstance(model, Format::Native, c.Text);
  ASSERT_EQ(error.has_value(), c.Fails);
  // What the user would be told: the error's text if the load failed, otherwise the notes as
  // lines. The hint must appear in whichever of the two applies.
  const std::string said =
      error ? error->Text : messages::NoteLines(model.Notes);
  EXPECT_EQ(said.find(messages::OrLibHint) != std::string::npos, c.Hinted)
      << said;
  // Read as what it is, it reads whole.
  if (c.Hinted) {
    // Loads into the same model on purpose. Where the first read succeeded, it left the notes that
    // carried the hint, so the empty list below also shows that a new load drops the old notes.
    EXPECT_EQ(LoadInstance(model, Format::OrLib, c.Text), std::nullopt);
    EXPECT_TRUE(model.Notes.empty());
  }
}

// An OR-Library line holds pairs of a machine, counted from 0, and a time. Five pairs make ten
// numbers, one more than a native line may hold, so the first case fails. Two pairs fit, but with
// no ">" every line is read as times, and four parts are left without a route. The last three
// texts are native: one whole, one with a number behind a tab, and one that sends part 1 to
// machine 2, for which it has no time.
INSTANTIATE_TEST_SUITE_P(
    Load, OrLibHint,
    testing::Values(
        HintCase{"TooManyNumbersOnALine",
                 "# a 2 x 5 shop\n2 5\n0 1 1 2 2 3 3 4 4 5\n"
                 "4 1 3 2 2 3 1 4 0 5\n",
                 true, true},
        HintCase{"ReadButWithoutRoutes", "2 2\n0 3 1 4\n1 2 0 5\n", false,
                 true},
        HintCase{"ReadWithATab", "2 2\n0\t3 1 4\n1 2 0 5\n", false, true},
        HintCase{"BundledFileWhole", ExampleData, false, false},
        HintCase{"BundledFileWithANote", "3\n>\n1\t2\n", false, false},
        HintCase{"FaultyBundledFile", "3\n>\n2\n", true, false}),
    support::ByName());

} // namespace
} // namespace shop
