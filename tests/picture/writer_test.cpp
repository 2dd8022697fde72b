// The written PCX form and the safe write-back.
#include <gtest/gtest.h>

#include <random>

#include "hw/dos_drive.h"
#include "picture/pcx_decoders.h"
#include "picture/pcx_encoding.h"
#include "picture/pcx_writer.h"
#include "picture/pcxheadr.h"
#include "picture_machine.h"
#include "support/drive_faults.h"

namespace picture_test {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Encode(const Bytes& line) {
  Bytes out;
  picture::EncodePlaneLine(line, out);
  return out;
}

// A count byte is C0h plus the run length, at most 63, so 80 equal bytes split into 63 + 17: FFh,
// then D1h. Values from C0h up would read as counts, so even a single C5h needs C1h before it,
// while BFh stands bare. The 75 zeros left in the mixed line become 63 + 12.
TEST(PlaneLineCode, RunsOfAtMost63AndEscapedSingles) {
  EXPECT_EQ(Encode(Bytes(80, 0x12)), (Bytes{0xFF, 0x12, 0xD1, 0x12}));
  Bytes mixed(80, 0);
  mixed[0] = 0xC5;
  mixed[1] = 0xBF;
  mixed[2] = 0xC0;
  mixed[3] = 0x07;
  mixed[4] = 0x07;
  const Bytes code = Encode(mixed);
  EXPECT_EQ(Bytes(code.begin(), code.begin() + 8),
            (Bytes{0xC1, 0xC5, 0xBF, 0xC1, 0xC0, 0xC2, 0x07, 0xFF}));
  EXPECT_EQ(Bytes(code.begin() + 8, code.end()), (Bytes{0x00, 0xCC, 0x00}));
}

class Writer : public PictureMachine {
 protected:
  // Each value holds one byte per plane. The repeated one puts C0h, which must be escaped, in two
  // planes and zero in the others; the fixed seed makes every run draw the same screen.
  void RandomScreen(unsigned seed) {
    std::mt19937 random(seed);
    for (int offset = 0; offset < 80 * 480; ++offset) {
      // Long equal stretches and single bytes of every value.
      const uint32_t value = random() % 3 == 0 ? static_cast<uint32_t>(random()) : 0x0000C0C0u;
      pc_->vga().SetPlanes(static_cast<uint16_t>(offset), value);
    }
  }
};

TEST_F(Writer, EveryPlaneLineStartsItsOwnRun) {
  FillPlanes(0x00);
  const Bytes file = picture::EncodePcxFromScreen(4);
  // 480 lines of 4 planes take 4 bytes each. Runs carried across line ends would make the file
  // shorter, since the 17-byte remainders would merge.
  ASSERT_EQ(file.size(), 128u + 480 * 4 * 4);
  for (size_t i = 128; i < file.size(); i += 4) {
    ASSERT_EQ(Bytes(file.begin() + static_cast<long>(i), file.begin() + static_cast<long>(i) + 4),
              (Bytes{0xFF, 0x00, 0xD1, 0x00}))
        << i;
  }
}

TEST_F(Writer, HeaderAndPaletteFromTheDisplay) {
  // Colour 3 reaches its RGB through palette register 3 and DAC entry 20. Its triple stands at 16
  // + 3 * 3 = 25, and the 6-bit levels 1, 2, 63 are stored times four.
  pc_->vga().SetPalette(3, 20);
  pc_->vga().SetDac(20, {1, 2, 63});
  const Bytes file = picture::EncodePcxFromScreen(4);
  const Bytes head(file.begin(), file.begin() + 16);
  EXPECT_EQ(head,
            (Bytes{0x0A, 5, 1, 1, 0, 0, 0, 0, 0x7F, 0x02, 0xDF, 0x01, 0x80, 0x02, 0xE0, 0x01}));
  EXPECT_EQ(Bytes(file.begin() + 25, file.begin() + 28), (Bytes{4, 8, 252}));
  EXPECT_EQ(Bytes(file.begin() + 16, file.begin() + 19), (Bytes{0, 0, 0}));
  EXPECT_EQ(file[64], 0);
  EXPECT_EQ(file[65], 4);
  EXPECT_EQ(file[66], 80);
  EXPECT_EQ(file[67], 0);
  EXPECT_TRUE(std::all_of(file.begin() + 68, file.begin() + 128, [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(picture::EncodePcxFromScreen(1)[65], 1);
}

TEST_F(Writer, ScreenToFileToScreenIsTheSame) {
  RandomScreen(7);
  std::vector<uint32_t> before(80 * 480);
  for (size_t i = 0; i < before.size(); ++i)
    before[i] = pc_->vga().Planes(static_cast<uint16_t>(i));
  ASSERT_EQ(picture::WritePcxFromScreen("BILD.PCX"), 0);
  gfx::SetVideoMode(0x12);
  std::string header(836, ' ');
  // Success is -1 here but 0 from WritePcxFromScreen. The decoder takes no name, so the file must
  // be opened first.
  ASSERT_EQ(picture::OpenPcx("BILD.PCX", header), -1);
  picture::DecodePcxPlanar(0);
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(pc_->vga().Planes(static_cast<uint16_t>(i)), before[i]) << i;
  }
  int16_t valid = 0, width = 0, height = 0;
  int32_t colours = 0;
  picture::CheckPcxHeader("BILD.PCX", valid, width, height, colours);
  EXPECT_EQ(colours, 16);
  EXPECT_EQ(ReadFile("BILD.PCX"), picture::EncodePcxFromScreen(4));
}

TEST_F(Writer, ReplacesTheOldFileAndLeavesNoTemporaryFile) {
  WriteFile("BILD.PCX", Bytes(5000, 0x42));
  RandomScreen(3);
  ASSERT_EQ(picture::WritePcxFromScreen("BILD.PCX"), 0);
  EXPECT_EQ(ReadFile("BILD.PCX"), picture::EncodePcxFromScreen(4));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1);
}

TEST_F(Writer, ScratchNamesHeldByAnythingArePassedOver) {
  WriteFile("BILD.PCX", Bytes(5000, 0x42));
  std::filesystem::create_directory(folder_ / "GMTMP000.$$$");
  // The link points at the picture itself, so writing through this name would overwrite the
  // original directly.
  std::filesystem::create_symlink("BILD.PCX", folder_ / "GMTMP001.$$$");
  WriteFile("GMTMP002.$$$", Bytes(3, 1));
  RandomScreen(5);
  ASSERT_EQ(picture::WritePcxFromScreen("BILD.PCX"), 0);
  EXPECT_EQ(ReadFile("BILD.PCX"), picture::EncodePcxFromScreen(4));
  EXPECT_EQ(ReadFile("GMTMP002.$$$"), Bytes(3, 1));
  // The picture and the three occupied names, with no further scratch file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 4);
}

TEST_F(Writer, AFailedWriteLeavesTheOriginalByteForByte) {
  const Bytes original = MakePcx(PcxFields{}, Literals(3000, 0x37));
  RandomScreen(11);
  struct Failure {
    const char* what;
    void (*arrange)(hw::Pc&);
  };
  // The screen cases come last because nothing resets the video mode between rounds: an unsuitable
  // screen would make later disk cases fail for the wrong reason.
  const Failure failures[] = {
      {"create fails", [](hw::Pc& pc) { test::FaultsOf(pc.drive()).FailCreates(true); }},
      {"disk full after the header",
       [](hw::Pc& pc) { test::FaultsOf(pc.drive()).LimitWrites(300); }},
      {"disk full near the end", [](hw::Pc& pc) { test::FaultsOf(pc.drive()).LimitWrites(20000); }},
      {"350-line screen", [](hw::Pc&) { gfx::SetVideoMode(0x10); }},
      {"text screen", [](hw::Pc&) { gfx::SetVideoMode(0x03); }},
  };
  for (const Failure& failure : failures) {
    // A fresh original each round keeps one failed case from spoiling the next.
    WriteFile("BILD.PCX", original);
    failure.arrange(*pc_);
    EXPECT_EQ(picture::WritePcxFromScreen("BILD.PCX"), -1) << failure.what;
    // Both faults are lifted whichever was set, so each round meets only its own. EXPECT rather
    // than ASSERT lets the loop get here after a mismatch.
    test::FaultsOf(pc_->drive()).FailCreates(false);
    test::FaultsOf(pc_->drive()).LimitWrites(std::nullopt);
    EXPECT_EQ(ReadFile("BILD.PCX"), original) << failure.what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << failure.what;
  }
}

}  // namespace
}  // namespace picture_test
