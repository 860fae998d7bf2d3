// A fresh directory under the system's temporary folder, removed with all
// its content when the object goes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

class TempDir {
public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "algorithm5-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      throw std::runtime_error("cannot create a temporary directory");
    }
    Root = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  [[nodiscard]] const std::filesystem::path &Path() const { return Root; }
  [[nodiscard]] std::filesystem::path operator/(const std::string &name) const {
    return Root / name;
  }

private:
  std::filesystem::path Root;
};
