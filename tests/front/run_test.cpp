#include "front/run.h"

#include <gtest/gtest.h>

#include <iostream>
#include <streambuf>
#include <string>
#include <vector>

namespace front {
namespace {

// Standard output on a full disk: every write fails.
class FullOutput : public std::streambuf {
 protected:
  int_type overflow(int_type) override { return traits_type::eof(); }
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

int MainWithFullOutput(std::vector<std::string> args) {
  FullOutput full;
  std::streambuf* const saved = std::cout.rdbuf(&full);
  args.insert(args.begin(), "grafmess");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  const int status = Main(static_cast<int>(argv.size()), argv.data());
  std::cout.rdbuf(saved);
  std::cout.clear();
  return status;
}

TEST(Main, HelpOrVersionThatCannotBeWrittenEndsWithOne) {
  EXPECT_EQ(MainWithFullOutput({"--help"}), 1);
  EXPECT_EQ(MainWithFullOutput({"--version"}), 1);
}

}  // namespace
}  // namespace front
