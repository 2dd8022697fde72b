// The companion programs as files of drive C:\ (read-only), for the directory search and DIR.
#pragma once
#include <vector>

#include "hw/dos_folder.h"

namespace hw::dos {

// Adds the companions to a folder's files, kept in the order of DOS names; a host file of a
// companion's name is hidden by it.
void AddCompanions(std::vector<HostFile>& files);

}  // namespace hw::dos
