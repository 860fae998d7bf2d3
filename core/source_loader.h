// Source text to SourceTables, and SourceTables to the instance.
#pragma once

#include "formats/format.h"
#include "shop_model.h"
#include "sys/file_reader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shop {

// A table pasted with tabs gives a note for nearly every line; the first
// few dozen tell what is wrong, and keep the notes' memory bounded.
inline constexpr std::size_t MaxNotes = 30;

// Who names a data file, which says what it may be; any is read up to
// MaxReadBytes (file_reader.h), and more is messages::SourceTooLarge.
enum class SourceKind : std::uint8_t {
  // The program's own, beside it: a regular file only, as anything else
  // could wait or run for ever at every start.
  ProgramFile,
  // Named by the user: also a FIFO (waited for its writer) or another pipe,
  // read to its end, and StandardInputName for standard input, whatever of
  // those it is. Devices are refused all the same.
  Named,
  // A file read again (a reload, the watch's look) that was read as a
  // regular file: a regular file only, as a FIFO or device put in its place
  // could wait for ever.
  ReadAgain,
  // Pasted in the window: no file at all, nothing to read again or keep.
  Clipboard,
};

// Whether a note of this kind says that numbers were not read, or were
// read otherwise than written: the schedule is then not the table's.
[[nodiscard]] bool MisreadsNumbers(NoteKind kind);

// The data file of an executable: its path with the extension of the last
// component replaced by (or, without one, extended with) ".txt".
std::string SourcePathFor(std::string_view executablePath);

// Scans source text into SourceTables (zeroed first) and Notes, without
// building the instance.
[[nodiscard]] LoadError ScanSourceText(ShopModel &model, std::string_view text);
[[nodiscard]] LoadError
ScanSourceFile(ShopModel &model, const std::string &path,
               SourceKind kind = SourceKind::ProgramFile);

// Turns SourceTables into the model's instance, each route cell that makes
// an operation one operation with its route row for its step; parts are the
// tables' columns up to the last that holds a number, machines their rows
// up to the last with a time. Notes each part with times and no route
// (NoteKind::PartWithoutRoute).
[[nodiscard]] LoadError BuildOperations(ShopModel &model);

// The data file's bytes, read whole; refused, with the same error, where
// ScanSourceFile refuses the file. LoadSourceText on them loads what
// LoadSourceData loads from the file, notes and errors alike.
[[nodiscard]] LoadError
ReadSourceFile(const std::string &path, std::string &bytes,
               SourceKind kind = SourceKind::ProgramFile);

// Scan plus build: the whole load; LoadSourceData names the file in
// SourcePath.
[[nodiscard]] LoadError LoadSourceText(ShopModel &model, std::string_view text);
[[nodiscard]] LoadError
LoadSourceData(ShopModel &model, const std::string &path,
               SourceKind kind = SourceKind::ProgramFile);

// text in format into the model: the bundled format through its scanner and
// builder (the tables, their lines and notes), any other through its
// reader (the tables then zero, no notes). A bundled text that fails or is
// read only in part (any note) and looks like an OR-Library file says so:
// the error's
// text ends with messages::OrLibHint on a line of its own, or the notes
// end with NoteKind::LooksLikeOrLib.
[[nodiscard]] LoadError LoadInstance(ShopModel &model, Format format,
                                     std::string_view text,
                                     const ReadOptions &options = {});
// The same from a data file, read whole (ReadSourceFile), named in
// SourcePath.
[[nodiscard]] LoadError LoadInstanceFile(ShopModel &model, Format format,
                                         const std::string &path,
                                         SourceKind kind,
                                         const ReadOptions &options = {});

// The running program's data file: SourcePathFor its real file, that is
// executablePath (as /proc/self/exe) with every symbolic link resolved, so
// that a link to the program finds the data beside the program itself. When
// that file cannot be found, Error is FileNotFound with the system's reason,
// and messages name messages::NoProgramLocation in the place of a path.
struct ProgramSource {
  std::string Path; // the system's bytes
  LoadError Error;
  SourceKind Kind = SourceKind::ProgramFile;

  [[nodiscard]] bool IsStandardInput() const;
  // What messages name in the place of the path: the path itself,
  // messages::StandardInput, or messages::NoProgramLocation after Error.
  [[nodiscard]] std::string Where() const;
  // False for standard input and pipes, which give their data once: there
  // is nothing to watch, and reading again would wait for another writer.
  [[nodiscard]] bool CanReadAgain() const;
  // A name the system resolves to the file the data are read from, for a
  // writer never to overwrite: the path, or standard input's descriptor.
  [[nodiscard]] std::string DataFilePath() const;
  // The data file's path for ShopModel::SourcePath: empty for standard
  // input, which names no file.
  [[nodiscard]] std::string FileName() const;
};
ProgramSource FindProgramSource(const std::string &executablePath);

// The data the command line names: file (the system's bytes, SourceKind::
// Named) or, without one, the running program's own.
ProgramSource SourceOf(const std::optional<std::string> &file,
                       const std::string &executablePath);

} // namespace shop
