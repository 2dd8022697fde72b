/*
 * Searches the drive by DOS name pattern and formats the result as DIR's listing. Matching gathers
 * the fitting host files and companions for both users. FindFirst turns them into a stored list of
 * entries that FindNext hands out one at a time, while DirListing sorts them and adds totals. The
 * list lives in search_, so a drive has one search at a time and a new FindFirst discards the old
 * one.
 */
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>

#include "hw/dos_commands.h"
#include "hw/dos_companions.h"
#include "hw/dos_drive.h"
#include "hw/dos_folder.h"
#include "hw/dos_names.h"

namespace hw {
namespace {

std::string FileLine(const dos::HostFile& file) {
  const DosDirEntry entry = dos::EntryOf(file);
  // The packed date holds years since 1980 above bit 9, the month in bits 5 to 8 and the day
  // below: 1AAFh gives 13, 5 and 15, printed as 05-15-93.
  const int year = 1980 + (entry.date >> 9);
  const int month = (entry.date >> 5) & 15;
  const int day = entry.date & 31;
  const int hour = entry.time >> 11;
  const int minute = (entry.time >> 5) & 63;
  char tail[64];
  std::snprintf(tail, sizeof tail, " %9lu %02d-%02d-%02d  %2d:%02d%c",
                static_cast<unsigned long>(file.size), month, day, year % 100, (hour + 11) % 12 + 1,
                minute, hour < 12 ? 'a' : 'p');
  return dos::NameField(file.dos_name) + tail + "\r\n";
}

}  // namespace

std::vector<dos::HostFile> DosDrive::Matching(std::string_view pattern) {
  std::vector<dos::HostFile> files;
  for (const dos::HostFile& file : listing_->Files()) {
    if (dos::MatchesPattern(pattern, file.dos_name)) files.push_back(file);
  }
  if (companions_) dos::AddCompanions(files);
  // AddCompanions knows nothing of the pattern, so the companions it added are filtered here.
  std::erase_if(files,
                [&](const dos::HostFile& f) { return !dos::MatchesPattern(pattern, f.dos_name); });
  return files;
}

unsigned long long DosDrive::FreeBytes() {
  // Stays 0 when the file system query fails; the budget can lower the figure but never raise it.
  unsigned long long free_bytes = 0;
  struct statvfs info {};
  if (fstatvfs(listing_->fd(), &info) == 0) {
    free_bytes = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
  }
  if (const auto budget = WriteBudget()) {
    free_bytes = std::min<unsigned long long>(free_bytes, *budget);
  }
  return free_bytes;
}

DosError DosDrive::FindFirst(std::string_view pattern, uint8_t attributes, DosDirEntry& entry) {
  // Only regular files exist on this drive: they are found whatever attributes are asked for,
  // as DOS finds normal, read-only and archive files always.
  (void)attributes;
  // Dropped before the pattern is checked, so after a failed FindFirst, FindNext reports
  // kFileNotFound instead of continuing an older search.
  search_.reset();
  if (!dos::IsValidName(pattern, true)) return DosError::kInvalidName;
  auto search = std::make_unique<Search>();
  for (const dos::HostFile& file : Matching(pattern)) {
    search->entries.push_back(dos::EntryOf(file));
  }
  if (search->entries.empty()) return DosError::kFileNotFound;
  search_ = std::move(search);
  return FindNext(entry);
}

DosError DosDrive::FindNext(DosDirEntry& entry) {
  // Covers both a missing search and an exhausted one; entry is then left untouched.
  if (!search_ || search_->next >= search_->entries.size()) return DosError::kFileNotFound;
  entry = search_->entries[search_->next++];
  return DosError::kNone;
}

std::string CommandInterpreter::DirListing(std::string_view pattern) {
  std::string text = " Volume in drive C has no label\r\n Directory of C:\\\r\n\r\n";
  std::string full(pattern.empty() ? "*.*" : pattern);
  // DIR NAME lists NAME.*, as on DOS.
  if (full.find('.') == std::string::npos) full += ".*";
  std::vector<dos::HostFile> files;
  // An invalid pattern leaves the list empty and so ends in the same message as one without
  // matches.
  if (dos::IsValidName(full, true)) files = drive_.Matching(full);
  if (files.empty()) return text + "File not found\r\n";
  std::sort(files.begin(), files.end(), [](const dos::HostFile& a, const dos::HostFile& b) {
    return dos::NameField(a.dos_name) < dos::NameField(b.dos_name);
  });
  unsigned long long total = 0;
  for (const dos::HostFile& file : files) {
    text += FileLine(file);
    total += file.size;
  }
  const unsigned long long free_bytes = drive_.FreeBytes();
  char summary[128];
  std::snprintf(summary, sizeof summary, "%9zu file(s) %14llu bytes\r\n%29llu bytes free\r\n",
                files.size(), total, free_bytes);
  return text + summary;
}

}  // namespace hw
