// The local files named in a dropped list of URIs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front/x11/drop.h"

namespace front::x11 {
namespace {

using Paths = std::vector<std::string>;

TEST(LocalPaths, TakesLocalFilesDecodedAndLeavesOutTheRest) {
  const char* list =
      "# dragged from a file manager\r\n"
      "file:///home/anna/chart%201.pcx\r\n"
      "http://example.org/chart.pcx\r\n"
      "file://localhost/tmp/100%25%C3%A4.pcx\r\n"
      "FILE://LOCALHOST/tmp/upper.pcx\r\n"
      "file://workstation/tmp/here.pcx\r\n"
      "file://elsewhere/tmp/there.pcx\r\n"
      "file:/tmp/short.pcx\n"
      "\r\n";
  EXPECT_EQ(LocalPaths(list, "workstation"),
            (Paths{"/home/anna/chart 1.pcx", "/tmp/100%ä.pcx", "/tmp/upper.pcx", "/tmp/here.pcx",
                   "/tmp/short.pcx"}));
}

TEST(LocalPaths, LeavesOutMalformedUris) {
  // A cut escape, a non-hex one, an escaped NUL that would end the path early, no path, a
  // relative one, and the last line without its line end.
  const char* list =
      "file:///tmp/cut%2\r\n"
      "file:///tmp/bad%zz.pcx\r\n"
      "file:///tmp/nul%00.pcx\r\n"
      "file://localhost\r\n"
      "file:chart.pcx\r\n"
      "file:///tmp/last.pcx";
  EXPECT_EQ(LocalPaths(list, "workstation"), (Paths{"/tmp/last.pcx"}));
}

}  // namespace
}  // namespace front::x11
