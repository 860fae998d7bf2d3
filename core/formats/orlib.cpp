// OR-Library's job-shop text, alone or as its collection of instances.
#include "format.h"
#include "format_parts.h"
#include "messages.h"
#include "text_scan.h"

#include <vector>

namespace shop {

namespace {

using formats::LineReader;

// "instance NAME", or "# instance NAME" as the single files say it: the
// name, else empty.
std::string_view InstanceMarker(std::string_view line) {
  line = formats::Trim(line);
  // Takes off repeated marks and the blanks between them, so "## instance a1" gives "a1" too.
  while (line.starts_with('#')) {
    line = formats::Trim(line.substr(1));
  }
  constexpr std::string_view Word = "instance";
  // A blank must follow the word: "instances 5" is no marker. As line is trimmed, a blank there
  // also means that a name follows, so the result below is not empty.
  if (!line.starts_with(Word) || line.size() == Word.size() ||
      !formats::IsBlank(line[Word.size()])) {
    return {};
  }
  return formats::Trim(line.substr(Word.size()));
}

// A row of "+", the collection's rule between instances.
bool IsRule(std::string_view line) {
  return !line.empty() && line.find_first_not_of('+') == std::string_view::npos;
}

// One instance of the text: from its marker (or the text's start) to the
// next marker.
struct Section {
  std::string Name;
  std::string_view Text;
  std::int64_t FirstLine = 1; // the number of Text's first line
};

// The sections view text rather than copy it, so text must outlive them. The result has at least
// one section, which lets callers take front() without a test.
std::vector<Section> SectionsOf(std::string_view text) {
  std::vector<Section> sections;
  LineReader lines(text);
  std::string_view line;
  const char *begin = text.data();
  while (lines.Next(line)) {
    if (const std::string_view name = InstanceMarker(line); !name.empty()) {
      // At the first marker there is no section to close, so whatever stands before it is dropped.
      if (!sections.empty()) {
        sections.back().Text = {begin, line.data()};
      }
      sections.push_back({std::string(name), {}, lines.Number()});
      begin = line.data();
    }
  }
  if (sections.empty()) {
    // Without a marker the whole text becomes one unnamed section.
    sections.push_back({{}, {}, 1});
  }
  sections.back().Text = {begin, text.data() + text.size()};
  return sections;
}

// Reads one section; stops after rowLimit rows when LooksLikeOrLib only
// wants to see the first.
class SectionReader {
public:
  SectionReader(const Section &section, Instance &instance)
      : Lines(section.Text), Offset(section.FirstLine - 1),
        Bytes(section.Text.size()), Target(instance) {}

  LoadError Read(std::int64_t rowLimit) {
    std::int64_t parts = 0;
    std::int64_t machines = 0;
    // The sizes go through CheckSizes in here, before they are narrowed and multiplied for the
    // builder.
    if (LoadError error = ReadSize(parts, machines)) {
      return error;
    }
    formats::RouteBuilder builder(Target, static_cast<std::int32_t>(machines),
                                  static_cast<std::size_t>(parts * machines),
                                  Bytes);
    std::string_view line;
    for (std::int32_t part = 1; part <= parts && part <= rowLimit; ++part) {
      // A rule ahead of the last promised row means that the instance ended early, so it counts as
      // a missing row.
      if (!NextDataLine(line) || IsRule(line)) {
        return DataError{messages::MissingPartRow(part), LineNumber(), {}};
      }
      if (LoadError error = ReadRow(
              line, part, static_cast<std::int32_t>(machines), builder)) {
        return error;
      }
      builder.EndPart();
    }
    // A partial read says nothing about the rest of the section. With one part and a limit of 1
    // the read is complete, and the check below still runs.
    if (rowLimit < parts) {
      return std::nullopt;
    }
    // What follows the rows: nothing, or a rule that closes the instance
    // and whatever the collection says after it.
    if (NextDataLine(line) && !IsRule(line)) {
      return DataError{messages::ExtraLine, LineNumber(), {}};
    }
    return std::nullopt;
  }

private:
  std::int64_t LineNumber() const { return Offset + Lines.Number(); }

  // The next line with anything but a comment or blanks on it, trimmed.
  bool NextDataLine(std::string_view &line) {
    // A section cut at a marker starts with that marker's line, which is passed over here along
    // with comments and blank lines.
    while (Lines.Next(line)) {
      line = formats::Trim(line);
      if (!line.empty() && !line.starts_with('#') &&
          InstanceMarker(line).empty()) {
        return true;
      }
    }
    return false;
  }

  // Finds the line of exactly two integers, letting one line of description come before it: "a
  // small case", then "6 6". A second line that does not fit ends the search with an error. Rules
  // don't count as description.
  LoadError ReadSize(std::int64_t &parts, std::int64_t &machines) {
    bool described = false;
    std::string_view line;
    while (NextDataLine(line)) {
      if (IsRule(line)) {
        continue;
      }
      std::string_view rest = line;
      std::string_view first;
      std::string_view second;
      std::string_view third;
      if (formats::NextWord(rest, first) && formats::NextWord(rest, second) &&
          !formats::NextWord(rest, third) &&
          formats::ParseInteger(first, parts) &&
          formats::ParseInteger(second, machines)) {
        return formats::CheckSizes(parts, machines, LineNumber());
      }
      if (described) {
        return DataError{messages::NoSizeLine, LineNumber(), {}};
      }
      described = true;
    }
    // The section ran out, so there is no line to point at and 0 is given.
    return DataError{messages::NoSizeLine, 0, {}};
  }

  // Reads pairs of machine and time until the line ends; operation is the 1-based number of the
  // pair being read. With 2 machines, "0 5 1 7" gives machine 0 for 5 at step 1, then machine 1
  // for 7 at step 2.
  LoadError ReadRow(std::string_view line, std::int32_t part,
                    std::int32_t machines, formats::RouteBuilder &builder) {
    formats::IntegerScanner numbers(line);
    std::int64_t machine = 0;
    std::int64_t time = 0;
    std::string_view word;
    std::int32_t operation = 1;
    for (;; ++operation) {
      auto read = numbers.Next(machine, word);
      if (read == formats::IntegerScanner::End) {
        break;
      }
      // Tested before the word's kind, so a surplus word is reported as an extra operation even if
      // it is no number.
      if (operation > machines) {
        return DataError{
            messages::ExtraOperation(part, operation), LineNumber(), {}};
      }
      // The time is read only after a good machine number; otherwise read and word still describe
      // the bad machine word for the NotNumber test below.
      if (read == formats::IntegerScanner::Number) {
        read = numbers.Next(time, word);
      }
      // An end of line before the pair was handled above, so End here means a machine without its
      // time.
      if (read == formats::IntegerScanner::End) {
        return DataError{
            messages::OperationTimeMissing(part, operation), LineNumber(), {}};
      }
      if (read == formats::IntegerScanner::NotNumber) {
        return formats::NotAnInteger(word, LineNumber());
      }
      // One test for the four bounds: below 0 wraps above them.
      if ((static_cast<std::uint64_t>(machine) >=
           static_cast<std::uint64_t>(machines)) |
          (static_cast<std::uint64_t>(time - 1) >=
           static_cast<std::uint64_t>(MaxDuration))) {
        // Reached when either value is out of range: a time of 0 becomes -1 and wraps to a huge
        // number, while MaxDuration itself passes. The machine is checked first, so it is the one
        // reported when both are wrong.
        if (LoadError error = formats::CheckMachine(machine, 0, machines, part,
                                                    operation, LineNumber())) {
          return error;
        }
        return formats::CheckTime(time, part, operation, LineNumber());
      }
      builder.Add(static_cast<std::int32_t>(machine), operation, time);
    }
    // The loop leaves operation one past the last full pair. With 3 machines and 2 pairs it is 3,
    // the first one missing; a full row leaves 4.
    if (operation <= machines) {
      return DataError{
          messages::OperationMissing(part, operation), LineNumber(), {}};
    }
    return std::nullopt;
  }

  LineReader Lines;
  std::int64_t Offset;
  std::size_t Bytes;
  Instance &Target;
};

std::vector<std::string> NamesOf(const std::vector<Section> &sections) {
  std::vector<std::string> names;
  for (const Section &section : sections) {
    if (!section.Name.empty()) {
      names.push_back(section.Name);
    }
  }
  return names;
}

} // namespace

LoadError ReadOrLib(std::string_view text, const ReadOptions &options,
                    Instance &instance) {
  // Must live until the end of the function, since chosen points into it.
  const std::vector<Section> sections = SectionsOf(text);
  const Section *chosen = nullptr;
  if (!options.InstanceName.empty()) {
    for (const Section &section : sections) {
      // Names are compared exactly, and the first of two equal names wins.
      if (section.Name == options.InstanceName) {
        chosen = &section;
        break;
      }
    }
    if (chosen == nullptr) {
      return DataError{
          messages::NoSuchInstance(options.InstanceName, NamesOf(sections)),
          0,
          {}};
    }
  } else if (sections.size() > 1) {
    // With several instances and no name asked for, none is picked; the error lists the names to
    // choose from.
    return DataError{messages::SeveralInstances(NamesOf(sections)), 0, {}};
  } else {
    chosen = &sections.front();
  }
  if (LoadError error = SectionReader(*chosen, instance).Read(MaxParts)) {
    return error;
  }
  instance.Name = chosen->Name;
  return std::nullopt;
}

// Tries the size line and first row of the first section on a scratch instance. A LoadError that
// holds nothing means success, hence the negation.
bool LooksLikeOrLib(std::string_view text) {
  Instance scratch;
  return !SectionReader(SectionsOf(text).front(), scratch).Read(1);
}

namespace formats {

LoadError WriteOrLib(const Instance &instance, std::string &out) {
  if (LoadError error = CheckRectangular(instance, "orlib")) {
    return error;
  }
  // A break would end the marker line early and leave the rest of the name to be read as data.
  if (HasLineBreak(instance.Name)) {
    return CannotWrite("orlib", messages::NameWithLineBreak);
  }
  // The reader takes the rest of the line, trimmed, for the name.
  if (Trim(instance.Name) != instance.Name) {
    return CannotWrite("orlib", messages::NameWithEdgeBlanks);
  }
  // An unnamed instance gets no marker, and SectionsOf then gives it back as a single section with
  // an empty name.
  if (!instance.Name.empty()) {
    out += "# instance " + instance.Name + '\n';
  }
  out += std::to_string(instance.PartCount()) + ' ' +
         std::to_string(instance.MachineCount) + '\n';
  for (std::int32_t p = 0; p < instance.PartCount(); ++p) {
    const char *separator = "";
    for (const Operation &op : instance.Route(p)) {
      // Machines stay 0-based, as ReadRow takes them. Two blanks set the pairs apart for the eye:
      // machine 2 for 5, then machine 0 for 3, is "2 5  0 3".
      out += separator + std::to_string(op.Machine) + ' ' +
             std::to_string(op.Duration);
      separator = "  ";
    }
    out += '\n';
  }
  return std::nullopt;
}

} // namespace formats

} // namespace shop
