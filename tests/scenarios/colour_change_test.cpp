// The colour change through the whole program: a picture is chosen, one colour replaced by
// another, and the change written back or not; a full disk costs nothing of the picture.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "scenario.h"
#include "support/log_lines.h"
#include "support/pcx_bytes.h"
#include "support/temp_folder.h"

namespace scenario {
namespace {

constexpr const char* kPicture = "BILD.PCX";
// Opens the chooser, takes its only entry, then Tools and its second entry.
constexpr const char* kOpenColourChange =
    "key Right\nkey Enter\nkey Enter\nkey Right\nkey Down\nkey Right\nkey Down\nkey Enter\n";
constexpr std::array<uint32_t, 16> kEgaRgb = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Every colour in stripes that cut through the video bytes.
int PatternColour(int x, int y) {
  return (x / 3 + y / 5) % 16;
}

// The pattern as a 640x480 PCX with the EGA palette: 4 planes, or 1 plane of the colours' bit 0;
// every byte as a run of one.
std::string PatternPicture(int planes) {
  return test::AsString(test::PatternPcx(PatternColour, planes, test::EgaPalette(), 1));
}

// The colours of a written 4-plane picture, row by row; empty when it is not one.
std::vector<int> Decode(const std::string& pcx) {
  if (pcx.size() < 128 || pcx[65] != 4) return {};
  std::vector<int> pixels(640 * 480, 0);
  size_t at = 128;
  for (int y = 0; y < 480; ++y) {
    for (int p = 0; p < 4; ++p) {
      int byte = 0;
      while (byte < 80) {
        if (at >= pcx.size()) return {};
        auto code = static_cast<uint8_t>(pcx[at++]);
        int count = 1;
        if (code >= 0xC0) {
          count = code - 0xC0;
          if (at >= pcx.size()) return {};
          code = static_cast<uint8_t>(pcx[at++]);
        }
        for (int k = 0; k < count && byte < 80; ++k, ++byte) {
          for (int bit = 0; bit < 8; ++bit) {
            if (code & (0x80 >> bit))
              pixels[static_cast<size_t>(y * 640 + byte * 8 + bit)] |= 1 << p;
          }
        }
      }
    }
  }
  return pixels;
}

// The pattern with one colour replaced.
std::vector<int> Expected(int from, int to) {
  std::vector<int> pixels;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int c = PatternColour(x, y);
      pixels.push_back(c == from ? to : c);
    }
  }
  return pixels;
}

// The texts drawn from row 15 down (the message boxes), joined by blanks.
std::string BoxTexts(const Result& result) {
  return test::JoinedTexts(result.log, [](const test::LoggedText& t) { return t.y >= 224; });
}

bool Has(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// Each field: its text, the blank that clears a kept second character, Enter.
std::string Fields(const std::string& source, const std::string& target) {
  const auto field = [](const std::string& text) {
    std::string keys;
    for (char c : text)
      keys += c == ' ' ? std::string("key  \n") : "key " + std::string(1, c) + "\n";
    return keys + "key Enter\n";
  };
  return field(source) + field(target);
}

constexpr const char* kSuccess = "Die Änderung wurde erfolgreich als BILD.PCX gespeichert";
constexpr const char* kFailure = "Die Änderung konnte nicht in BILD.PCX gespeichert werden";

using ColourChangeRun = ScenarioTest;

TEST_F(ColourChangeRun, SourceTwoTargetFourteenIsWrittenBackOnJ) {
  PutStartPicture();
  WriteFile(kPicture, PatternPicture(4));
  const Result result = RunScript(std::string(kOpenColourChange) + Fields("2", "14") +
                                  "shot question.png\nkey j\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const std::vector<int> expected = Expected(2, 14);
  EXPECT_EQ(Decode(test::ReadText(folder_ / kPicture)), expected);
  EXPECT_TRUE(Has(BoxTexts(result), kSuccess)) << BoxTexts(result);
  // On the screen before the question: every pixel outside the box as recoloured.
  const hw::Frame shot = Screenshot("question.png");
  ASSERT_EQ(shot.rgb.size(), 640u * 480u);
  for (int y = 20; y < 460; ++y) {
    if (y >= 224 && y < 304) continue;
    for (int x = 0; x < 640; ++x) {
      const size_t i = static_cast<size_t>(y * 640 + x);
      ASSERT_EQ(shot.rgb[i], kEgaRgb[static_cast<size_t>(expected[i])]) << x << "," << y;
    }
  }
}

// The refused pair is asked again without a word; the pair after it (3, 14, typed over the
// kept texts) is the one that is applied.
TEST_F(ColourChangeRun, RefusedNumbersAreAskedAgain) {
  const std::array<std::pair<const char*, const char*>, 4> refused = {
      {{"1", "1"}, {"16", "2"}, {"-1", "2"}, {"", ""}}};
  PutStartPicture();
  for (const auto& [source, target] : refused) {
    SCOPED_TRACE(std::string(source) + "/" + target);
    std::filesystem::remove(folder_ / kPicture);
    WriteFile(kPicture, PatternPicture(4));
    const Result result = RunScript(std::string(kOpenColourChange) + Fields(source, target) +
                                    Fields("3 ", "14") + "key j\nkey Enter\n");
    EXPECT_EQ(result.status, 0) << result.stderr_text;
    EXPECT_EQ(Decode(test::ReadText(folder_ / kPicture)), Expected(3, 14));
    EXPECT_EQ(BoxTexts(result).find("Die Änderung"), BoxTexts(result).rfind("Die Änderung"));
  }
}

TEST_F(ColourChangeRun, NoEscapeAndAClickWriteNothing) {
  PutStartPicture();
  const std::string picture = PatternPicture(4);
  for (const char* answer :
       {"key n\n", "key Esc\n", "click left 320 100\n", "click right 320 100\n"}) {
    SCOPED_TRACE(answer);
    WriteFile(kPicture, picture);
    const Result result = RunScript(std::string(kOpenColourChange) + Fields("2", "14") + answer);
    EXPECT_EQ(result.status, 0) << result.stderr_text;
    EXPECT_EQ(test::ReadText(folder_ / kPicture), picture);
    EXPECT_FALSE(Has(BoxTexts(result), "Die Änderung")) << BoxTexts(result);
  }
}

TEST_F(ColourChangeRun, ATwoColourPictureComesBackWithFourPlanes) {
  PutStartPicture();
  WriteFile(kPicture, PatternPicture(1));
  // The 2-colour display shows the ink in colour 1; it becomes 4, and the file is opened again.
  const Result result = RunScript(std::string(kOpenColourChange) + Fields("1", "4") +
                                  "shot changed.png\nkey j\nkey Enter\n"
                                  "key Left\nkey Left\nkey Enter\nkey Enter\n");
  EXPECT_EQ(result.status, 0) << result.stderr_text;
  const std::string written = test::ReadText(folder_ / kPicture);
  ASSERT_GT(written.size(), 128u);
  EXPECT_EQ(written[65], 4);
  EXPECT_TRUE(Has(BoxTexts(result), kSuccess)) << BoxTexts(result);
  EXPECT_FALSE(Has(BoxTexts(result), "entspricht nicht")) << BoxTexts(result);
  const std::vector<int> pixels = Decode(written);
  ASSERT_EQ(pixels.size(), 640u * 480u);
  // Chosen twice: before the change and, written back, once more.
  EXPECT_EQ(std::count(result.log.begin(), result.log.end(), "80 17 BILD     PCX "), 2);
  const hw::Frame changed = Screenshot("changed.png");
  const hw::Frame end = Screenshot();
  for (int y = 64; y < 448; ++y) {
    if (y >= 224 && y < 304) continue;
    for (int x = 0; x < 640; ++x) {
      const size_t i = static_cast<size_t>(y * 640 + x);
      ASSERT_EQ(pixels[i], PatternColour(x, y) & 1 ? 4 : 0) << x << "," << y;
      ASSERT_EQ(end.rgb[i], changed.rgb[i]) << x << "," << y;
    }
  }
}

// A size-limited tmpfs in a private mount namespace holds the pictures: the chooser's list fits,
// the new picture does not.
TEST_F(ColourChangeRun, AFullDiskSaysSoAndLeavesThePictureByteForByte) {
  PutStartPicture();
  const std::string start = test::ReadText(folder_ / "grafmess.pic");
  const std::string picture = PatternPicture(4);
  WriteFile("s.txt", std::string(kOpenColourChange) + Fields("2", "14") + "key j\nkey Enter\n");
  const std::filesystem::path disk = folder_ / "disk";
  std::filesystem::create_directories(disk);
  const size_t size_kb = (start.size() + picture.size()) / 1024 + 64;
  RunOptions options;
  options.prepare = [&] {
    const std::string mount_options = "size=" + std::to_string(size_kb) + "k";
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, mount_options.c_str()) != 0) {
      return false;
    }
    std::ofstream(disk / "grafmess.pic", std::ios::binary) << start;
    std::ofstream(disk / kPicture, std::ios::binary) << picture;
    return true;
  };
  // The disk goes with the namespace: keep what it holds.
  options.finish = [&] {
    std::ofstream(folder_ / "after.pcx", std::ios::binary) << test::ReadText(disk / kPicture);
    std::ofstream(folder_ / "files.txt")
        << std::distance(std::filesystem::directory_iterator(disk), {});
  };
  const Result result =
      Run({"--headless", "--script", "s.txt", "--text-log", "log.txt", "--dir", "disk"}, options);
  if (result.status == 77) GTEST_SKIP() << "no private mounts here";
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(Has(BoxTexts(result), kFailure)) << BoxTexts(result);
  EXPECT_EQ(test::ReadText(folder_ / "after.pcx"), picture);
  // The start picture, the picture and the chooser's list; no half-written file.
  EXPECT_EQ(test::ReadText(folder_ / "files.txt"), "3");
}

}  // namespace
}  // namespace scenario
