/*
 * Checks that the file lookup matches whole names in the machine's folder, ignoring case, and
 * accepts neither patterns nor longer names.
 */
#include "gfx/dos_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

hw::PcConfig FolderConfig(const std::filesystem::path& folder) {
  hw::PcConfig config;
  config.folder = folder;
  return config;
}

TEST(DosFileExists, FindsExactlyTheNameInTheCurrentDirectory) {
  const auto folder = test::FreshTestFolder("grafmess_dos_file_");
  test::TestMachine machine(FolderConfig(folder));
  EXPECT_FALSE(gfx::DosFileExists("HANDBUCH.EXE"));
  // Lower case on the host and upper case in the query, so the match cannot depend on case.
  std::ofstream(folder / "handbuch.exe") << "x";
  EXPECT_TRUE(gfx::DosFileExists("HANDBUCH.EXE")) << "a file appearing while the program runs";
  EXPECT_FALSE(gfx::DosFileExists("INFOBILD.EXE"));
  std::ofstream(folder / "INFOBILD.EXE.txt") << "x";
  EXPECT_FALSE(gfx::DosFileExists("INFOBILD.EXE")) << "an alias is not the name";
  EXPECT_FALSE(gfx::DosFileExists("*.EXE")) << "a pattern names no file";
  std::filesystem::remove_all(folder);
}

}  // namespace
