// What the windows show: the data loaded from their source, the bytes they
// came from, the model scheduled from them, and the file on disk while it
// does not read; loaded at start, again on request (F5), quietly as the
// watch sees the file change, or from another file the user opens. The
// windows follow its signals.
#pragma once

#include "chart/chart_tooltips.h"
#include "shop_model.h"
#include "source_loader.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

class DataWatcher;

class Document : public QObject {
  Q_OBJECT

public:
  // The data of source, not loaded yet; read in format (the bundled one
  // unless said), the instance of options in a file of several, and so is
  // any file opened.
  explicit Document(shop::ProgramSource source,
                    shop::Format format = shop::Format::Native,
                    shop::ReadOptions options = {}, QObject *parent = nullptr);

  // The first load, loud; true when the model holds the data (a file the
  // user named then goes first in the recent files), else LoadFailed has
  // been emitted. The model starts with one machine and a
  // makespan of 1, so that a chart asked for before has something to scale
  // by.
  bool Load();
  // Reads the source again into a fresh model and, when that succeeds,
  // schedules it and takes it in place of the shown one; loud. Nothing
  // once closed, nor for data from a pipe or standard input. True when the
  // new data are shown.
  bool Reload();
  // The watch's reload, quiet: only when the file's bytes differ from
  // those shown. The model keeps the last good data; FollowFailed once
  // per error, and Unread until the file reads again. An empty file is
  // taken only once it has stayed empty for a while: an editor may be
  // saving it.
  void Follow();
  // Reads the data file at path (the system's bytes) as Reload reads its
  // own and, when it loads, takes it as the source from then on, as if the
  // command line had named it; LoadFailed names that file otherwise, and
  // everything stays as it was. Nothing once closed. True when the new file
  // is shown.
  bool Open(const std::string &path);
  // The same in format from then on; none: in the format its content
  // unambiguously is, else the bundled one (a file dropped, or of «Все
  // файлы»).
  bool Open(const std::string &path, std::optional<shop::Format> format);
  // Text pasted in the window (UTF-8), read in shop::PastedFormat, as
  // Open reads a file: when it loads, it is the data from then on, with no
  // file behind them (nothing to reload, watch or remember); the result
  // file at close is theirs.
  bool Paste(std::string text);
  // From now on nothing loads: the result file is written from the model
  // as it stands.
  void Close();

  [[nodiscard]] const shop::ShopModel &Model() const { return Data; }
  [[nodiscard]] const std::string &ShownBytes() const { return Bytes; }
  [[nodiscard]] const shop::ProgramSource &Source() const { return From; }
  // The data file's error on disk while the model holds older data.
  [[nodiscard]] const std::optional<UnreadSource> &Unread() const {
    return UnreadFile;
  }

signals:
  // New data are in the model, the source as they came from.
  void Changed();
  // The data of source did not load, on a loud load: a box says why.
  void LoadFailed(const shop::DataError &error,
                  const shop::ProgramSource &source);
  // The watch found the source unread, with another error than before.
  void FollowFailed(const shop::DataError &error,
                    const shop::ProgramSource &source);
  // A loud load read numbers otherwise than written (the notes, all of
  // them): said before the new data are taken.
  void NumbersMisread(const std::vector<shop::ReadingNote> &notes);
  // Whether the source can be read again changed, or the source did.
  void SourceChanged();
  // The file on disk turned unread, with another error, or read as shown
  // again: Unread() says which. New data say Changed instead.
  void UnreadChanged();

private:
  // Loads and schedules bytes from the data file at path in a fresh model
  // and, when that succeeds, takes it; loud, after NumbersMisread, if any.
  // The caller says Changed once the rest is in place too.
  [[nodiscard]] shop::LoadError Take(std::string &&bytes,
                                     const std::string &path, bool loud);
  // Takes bytes read from source in format as Open does: the data and the
  // source from then on, or LoadFailed and everything as it was.
  bool TakeSource(std::string &&bytes, shop::ProgramSource source,
                  shop::Format format);
  // The watch on the source, in place of any before, for data that can be
  // read again.
  void Watch();
  // Remembers that the file on disk has error, from now unless it had the
  // same before; true when it had not.
  bool NoteUnread(const shop::DataError &error);

  shop::ProgramSource From;
  shop::Format ReadAs;
  shop::ReadOptions ReadWith;
  shop::ShopModel Data;
  std::string Bytes; // the source's as Data was loaded from them
  std::optional<UnreadSource> UnreadFile;
  DataWatcher *Watcher = nullptr; // a child, for data that can be read again
  bool Closed = false;
};
