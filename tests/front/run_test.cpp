/*
 * Calls the program's Main in-process with its standard output redirected, and checks the exit
 * status and the help text. MainWithOutput swaps the buffer of std::cout for the duration of the
 * call, and the tests choose what stands behind it: a buffer that refuses every write, or one that
 * collects the text.
 */
#include "front/run.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "support/scoped_env.h"

namespace front {
namespace {

// Standard output on a full disk: every write fails.
class FullOutput : public std::streambuf {
 protected:
  // The class has no buffer space, so single characters arrive here and longer runs in xsputn.
  // Both report failure, which sets the error state of std::cout.
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// Main with standard output going to `output`.
int MainWithOutput(std::vector<std::string> args, std::streambuf& output) {
  std::streambuf* const saved = std::cout.rdbuf(&output);
  // The program name takes place 0, as in a real call. It is inserted before the pointers are
  // taken, since inserting moves the strings.
  args.insert(args.begin(), "grafmess");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  const int status = Main(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(saved);
  std::cout.clear();
  return status;
}

int MainWithFullOutput(std::vector<std::string> args) {
  FullOutput full;
  return MainWithOutput(std::move(args), full);
}

TEST(Main, HelpOrVersionThatCannotBeWrittenEndsWithOne) {
  EXPECT_EQ(MainWithFullOutput({"--help"}), 1);
  EXPECT_EQ(MainWithFullOutput({"--version"}), 1);
}

struct FolderNoteCase {
  // A null pointer here or in home means that the variable is not set.
  const char* data_home;
  const char* home;
  const char* note;
};

TEST(Main, HelpNamesTheFolderUsedWithoutDir) {
  // The rows follow the order of the choice: an absolute data folder, the default below the home
  // folder when the first is unset or relative, and the current folder when there is neither. The
  // line break in the first note is part of the expected text.
  const FolderNoteCase cases[] = {
      {"/data", "/home/a", "grafmess works\nin /data/grafmess, which its first start fills"},
      {nullptr, "/home/a", "in /home/a/.local/share/grafmess, which its first start fills"},
      {"relative", "/home/a", "in /home/a/.local/share/grafmess, which"},
      {nullptr, nullptr, "Without --dir, grafmess works in the current folder: with neither"},
  };
  for (const FolderNoteCase& c : cases) {
    SCOPED_TRACE(c.note);
    test::ScopedEnv data_home("XDG_DATA_HOME", c.data_home), home("HOME", c.home);
    std::stringbuf output;
    ASSERT_EQ(MainWithOutput({"--help"}, output), 0);
    EXPECT_NE(output.str().find(c.note), std::string::npos) << output.str();
  }
}

}  // namespace
}  // namespace front
