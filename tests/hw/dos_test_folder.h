// A fresh host folder per test and local file times, for the DOS drive's tests.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace hw_test {

// The moment of a local date and time (month 1..12), as file times are stamped.
inline std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

class TempFolder {
 public:
  TempFolder() : path_(test::MakeTempFolder("dosdrive_", ::testing::TempDir())) {}
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const {
    test::WriteText(path_ / name, bytes);
  }
  std::string Read(const std::string& name) const { return test::ReadText(path_ / name); }
  bool Exists(const std::string& name) const {
    struct stat info {};
    return lstat((path_ / name).c_str(), &info) == 0;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace hw_test
