/*
 * Merges the built-in companion programs into a directory listing of host files, replacing entries
 * of the same name and keeping the list in name order.
 */
#include "hw/dos_companions.h"

#include <algorithm>
#include <ctime>

#include "hw/companion.h"

namespace hw::dos {
namespace {

// The programs' date in the listing: noon on the first of June 1993, local time.
std::time_t CompanionTime() {
  std::tm date{};
  // Years count from 1900 and months from 0, so 93 and 5 mean June 1993.
  date.tm_year = 93;
  date.tm_mon = 5;
  date.tm_mday = 1;
  date.tm_hour = 12;
  // Lets the library decide whether daylight saving applies.
  date.tm_isdst = -1;
  return std::mktime(&date);
}

}  // namespace

void AddCompanions(std::vector<HostFile>& files) {
  for (const Companion& companion : Companions()) {
    std::erase_if(files, [&](const HostFile& f) { return f.dos_name == companion.dos_name; });
    HostFile file;
    file.dos_name = companion.dos_name;
    file.size = companion.size_bytes;
    file.modified = CompanionTime();
    file.read_only = true;
    // The binary search needs the incoming list already sorted by DOS name.
    const auto at = std::lower_bound(
        files.begin(), files.end(), file,
        [](const HostFile& a, const HostFile& b) { return a.dos_name < b.dos_name; });
    files.insert(at, std::move(file));
  }
}

}  // namespace hw::dos
