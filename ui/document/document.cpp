#include "document/document.h"

#include "dispatch.h"
#include "document/data_watcher.h"
#include "document/recent_files.h"
#include "messages.h"
#include "sys/terminal_text.h"

#include <QTime>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

namespace {

// Loads bytes (those of the data file at path) in format into model and
// schedules it; prints the notes when both succeed.
shop::LoadError LoadBytes(shop::ShopModel &model, const std::string &bytes,
                          const std::string &path, shop::Format format,
                          const shop::ReadOptions &options) {
  shop::LoadError error = shop::LoadInstance(model, format, bytes, options);
  if (!error) {
    error = shop::Schedule(model);
  }
  if (!error) {
    model.SourcePath = path;
    // The format's own rules, a word for the terminal; and where numbers
    // were lost, NumbersMisread before the chart.
    std::fputs(
        shop::ForTerminal(shop::messages::NoteLines(model.Notes)).c_str(),
        stderr);
  }
  return error;
}

} // namespace

Document::Document(shop::ProgramSource source, shop::Format format,
                   shop::ReadOptions options, QObject *parent)
    : QObject(parent), From(std::move(source)), ReadAs(format),
      ReadWith(std::move(options)) {}

bool Document::Load() {
  // Where the program's own file cannot be found, neither can its data.
  shop::LoadError error = From.Error;
  std::string bytes;
  if (!error) {
    error = shop::ReadSourceFile(From.Path, bytes, From.Kind);
  }
  if (!error) {
    error = Take(std::move(bytes), From.FileName(), true);
  }
  if (error) {
    emit LoadFailed(*error, From);
    return false;
  }
  // A file the user named is one of theirs, as one opened in the window;
  // a pipe's data come once, and the program's own file is always there.
  std::error_code noWorkingDirectory;
  const std::filesystem::path named =
      std::filesystem::absolute(From.Path, noWorkingDirectory);
  if (From.Kind == shop::SourceKind::Named && From.CanReadAgain() &&
      !noWorkingDirectory) {
    RecentFiles::Add(named.native());
  }
  Watch();
  emit Changed();
  return true;
}

bool Document::Reload() {
  // The lists are gone and the result is being written; or a pipe gave
  // the data, which has no more.
  if (Closed || !From.CanReadAgain()) {
    return false;
  }
  std::string bytes;
  shop::LoadError error =
      shop::ReadSourceFile(From.Path, bytes, shop::SourceKind::ReadAgain);
  if (!error) {
    error = Take(std::move(bytes), From.FileName(), true);
  }
  if (error) {
    NoteUnread(*error);
    emit LoadFailed(*error, From);
    return false;
  }
  emit Changed();
  return true;
}

bool Document::Open(const std::string &path) { return Open(path, ReadAs); }

bool Document::Open(const std::string &path,
                    std::optional<shop::Format> format) {
  if (Closed) {
    return false;
  }
  std::string bytes;
  // One the user chose in the window: a regular file, as the program's own.
  shop::ProgramSource opened{path, std::nullopt};
  if (const shop::LoadError error = shop::ReadSourceFile(path, bytes)) {
    emit LoadFailed(*error, opened);
    return false;
  }
  const shop::Format as =
      format.value_or(shop::DetectFormat(bytes).value_or(shop::Format::Native));
  if (!TakeSource(std::move(bytes), std::move(opened), as)) {
    return false;
  }
  RecentFiles::Add(path);
  return true;
}

bool Document::Paste(std::string text) {
  if (Closed) {
    return false;
  }
  shop::ProgramSource pasted{{}, std::nullopt, shop::SourceKind::Clipboard};
  // As much as a file may hold, and no more.
  if (text.size() > shop::MaxReadBytes) {
    emit LoadFailed(
        shop::DataError{shop::messages::SourceTooLarge(
                            shop::messages::MoreThan(shop::MaxReadBytes)),
                        0,
                        {}},
        pasted);
    return false;
  }
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    emit LoadFailed(shop::DataError{shop::messages::NothingPasted, 0, {}},
                    pasted);
    return false;
  }
  const shop::Format as = shop::PastedFormat(text);
  return TakeSource(std::move(text), std::move(pasted), as);
}

bool Document::TakeSource(std::string &&bytes, shop::ProgramSource source,
                          shop::Format format) {
  const shop::Format shown = ReadAs;
  shop::ReadOptions shownWith = std::move(ReadWith);
  ReadAs = format;
  ReadWith = {};
  if (const shop::LoadError error =
          Take(std::move(bytes), source.FileName(), true)) {
    // Of other data: the ones shown are as they were.
    ReadAs = shown;
    ReadWith = std::move(shownWith);
    emit LoadFailed(*error, source);
    return false;
  }
  From = std::move(source);
  Watch();
  emit SourceChanged();
  emit Changed();
  return true;
}

void Document::Close() { Closed = true; }

void Document::Watch() {
  if (Watcher) {
    Watcher->disconnect(this);
    Watcher->deleteLater();
    Watcher = nullptr;
  }
  // Data from a pipe came once: nothing to watch, nothing to reload.
  if (From.CanReadAgain()) {
    Watcher = new DataWatcher(From.Path, this);
    connect(Watcher, &DataWatcher::Changed, this, &Document::Follow);
  }
}

void Document::Follow() {
  if (Closed || !Watcher) {
    return;
  }
  std::string bytes;
  shop::LoadError error =
      shop::ReadSourceFile(From.Path, bytes, shop::SourceKind::ReadAgain);
  if (!error) {
    if (bytes == Bytes) {
      if (UnreadFile) {
        UnreadFile.reset(); // back as shown
        emit UnreadChanged();
      }
      return;
    }
    // Truncated first by an editor that writes the file in place.
    if (bytes.empty() && !Watcher->EmptyForLong()) {
      return;
    }
    // Quiet, as the watch's reload is: the notes are in the tooltip.
    error = Take(std::move(bytes), From.FileName(), false);
  }
  if (!error) {
    emit Changed();
  } else if (NoteUnread(*error)) {
    emit UnreadChanged();
    emit FollowFailed(*error, From);
  }
}

shop::LoadError Document::Take(std::string &&bytes, const std::string &path,
                               bool loud) {
  shop::ShopModel fresh;
  if (shop::LoadError error = LoadBytes(fresh, bytes, path, ReadAs, ReadWith)) {
    return error;
  }
  if (loud && std::any_of(fresh.Notes.begin(), fresh.Notes.end(),
                          [](const shop::ReadingNote &note) {
                            return shop::MisreadsNumbers(note.Kind);
                          })) {
    emit NumbersMisread(fresh.Notes);
  }
  Data = std::move(fresh);
  Bytes = std::move(bytes);
  UnreadFile.reset();
  return std::nullopt;
}

bool Document::NoteUnread(const shop::DataError &error) {
  if (UnreadFile && UnreadFile->Error == error) {
    return false;
  }
  UnreadFile = UnreadSource{error, QTime::currentTime()};
  return true;
}
