// The run-length decoders: block refills, runs across plane and picture lines, the end of the
// file, partial bytes and the other layouts.
#include <gtest/gtest.h>

#include "picture/pcx_decoders.h"
#include "picture_machine.h"

namespace picture_test {
namespace {

// Plain run-length decoding of a whole data area, blocks and video memory aside.
std::vector<uint8_t> Expand(const std::vector<uint8_t>& data) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < data.size(); ++i) {
    if (data[i] > 0xC0) {
      if (i + 1 == data.size()) break;
      out.insert(out.end(), data[i] - 0xC0u, data[i + 1]);
      ++i;
    } else {
      out.push_back(data[i]);
    }
  }
  return out;
}

class Decoders : public PictureMachine {
 protected:
  void DecodeStreaming(const std::vector<uint8_t>& file) {
    WriteFile("BILD.PCX", file);
    std::string header(836, ' ');
    ASSERT_EQ(picture::OpenPcx("BILD.PCX", header), -1);
    picture::DecodePcxPlanar(0);
  }
  // Plane p of line y holds decoded bytes (y * planes + p) * 80 ...; beyond the decoded
  // bytes the cleared screen stays 0.
  void ExpectPlanes(const std::vector<uint8_t>& decoded, int lines) {
    for (int y = 0; y < lines; ++y) {
      for (int p = 0; p < 4; ++p) {
        for (int b = 0; b < 80; ++b) {
          const size_t i = static_cast<size_t>((y * 4 + p) * 80 + b);
          const uint8_t want = i < decoded.size() ? decoded[i] : 0;
          ASSERT_EQ(Plane(p, y * 80 + b), want) << "line " << y << " plane " << p << " byte " << b;
        }
      }
    }
  }
};

TEST_F(Decoders, RunsCarryOnAcrossPlaneLinesAndPictureLines) {
  std::vector<uint8_t> data;
  for (int k = 0; k < 10; ++k) data.insert(data.end(), {0xFF, static_cast<uint8_t>(k * 9 + 1)});
  data.insert(data.end(), {0xCA, 0x70});  // 640 bytes: two whole lines
  PcxFields f;
  f.ymax = 1;
  DecodeStreaming(MakePcx(f, data));
  // By hand: the first run fills plane 0 bytes 0..62, the second ends in plane 1.
  EXPECT_EQ(Plane(0, 62), 1);
  EXPECT_EQ(Plane(0, 63), 10);
  EXPECT_EQ(Plane(1, 45), 10);
  EXPECT_EQ(Plane(1, 46), 19);
  // The sixth run (bytes 315..377) crosses from plane 3 of line 0 into plane 0 of line 1.
  EXPECT_EQ(Plane(3, 74), 37);
  EXPECT_EQ(Plane(3, 79), 46);
  EXPECT_EQ(Plane(0, 80), 46);
  ExpectPlanes(Expand(data), 3);
}

class CountAtBlockEdge : public Decoders, public ::testing::WithParamInterface<size_t> {};

// The count byte as the last counted byte of a block (its data is the read-ahead byte), as the
// next-to-last one, and as the read-ahead byte itself, in the first and the second block.
TEST_P(CountAtBlockEdge, DecodesAsOneContiguousStream) {
  std::vector<uint8_t> data;
  for (size_t i = 0; i < 1600; ++i) data.push_back(static_cast<uint8_t>(i % 181 + 1));
  const size_t at = GetParam();
  data[at] = 0xC5;
  data[at + 1] = 0x99;
  data[at + 2] = 0xC0;  // a data byte, not an empty run
  PcxFields f;
  f.ymax = 9;
  DecodeStreaming(MakePcx(f, data));
  const std::vector<uint8_t> decoded = Expand(data);
  ASSERT_EQ(decoded[at + 4], 0x99);
  ASSERT_EQ(decoded[at + 5], 0xC0);
  ExpectPlanes(decoded, 10);
}

INSTANTIATE_TEST_SUITE_P(Positions, CountAtBlockEdge,
                         ::testing::Values(509, 510, 511, 512, 1022, 1023, 1024, 1025),
                         [](const auto& row) { return "At" + std::to_string(row.param); });

TEST_F(Decoders, ShortLastReadDecodesNoStaleBytes) {
  // A first file leaves its bytes in the shared read buffer.
  PcxFields f;
  f.ymax = 9;
  DecodeStreaming(MakePcx(f, Literals(1200, 0x99)));
  gfx::SetVideoMode(0x12);
  // 700 bytes: the second read is short; the last byte is a count without its data byte.
  std::vector<uint8_t> data = Literals(699, 0x33);
  data.push_back(0xC7);
  DecodeStreaming(MakePcx(f, data));
  ExpectPlanes(Literals(699, 0x33), 10);
}

TEST_F(Decoders, EndOfFileEndsAPictureThatWouldNeverEnd) {
  // No planes: the plane limit is never met, so only the end of the file ends decoding.
  PcxFields f;
  f.planes = 0;
  f.ymax = 0xFFFF;
  f.bytes_per_line = 0;
  DecodeStreaming(MakePcx(f, Literals(3000, 0x21)));
  f.planes = 4;
  f.bytes_per_line = 80;
  DecodeStreaming(MakePcx(f, Literals(513, 0x22)));  // ends exactly with the first block
  EXPECT_EQ(Plane(1, 512 - 320 - 80), 0x22);
}

TEST_F(Decoders, TwoColourPictureWritesPlaneZeroOnly) {
  PcxFields f;
  f.planes = 1;
  f.ymax = 1;
  DecodeStreaming(MakePcx(f, {0xFF, 0xF0, 0xD1, 0xF0, 0x0F}));
  for (int p = 1; p < 4; ++p) EXPECT_EQ(Plane(p, 0), 0) << p;
  EXPECT_EQ(Plane(0, 0), 0xF0);
  EXPECT_EQ(Plane(0, 79), 0xF0);
  EXPECT_EQ(Plane(0, 80), 0x0F);  // line 1 follows at the next screen line
}

TEST_F(Decoders, PartialLastByteKeepsThePixelsPastTheWidth) {
  FillPlanes(0x55);
  PcxFields f;
  f.xmax = 635;  // 636 pixels: four of the last byte belong to the picture
  f.ymax = 0;
  DecodeStreaming(MakePcx(f, {0xFF, 0xFF, 0xD1, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Plane(0, 78), 0xFF);
  EXPECT_EQ(Plane(0, 79), 0xF5);
  EXPECT_EQ(Plane(1, 0), 0xFF);
  EXPECT_EQ(pc_->vga().Graphics(hw::kBitMask), 0xFF);
  EXPECT_EQ(pc_->vga().Sequencer(hw::kMapMask), 0x0F);
}

// One-plane pictures whose bytes land where storing them one at a time puts them, whichever
// decoder reads them: each byte stored where the width reaches, padding and what never came
// nowhere, the second page from A800h on past the video window.
struct LineCase {
  const char* name;
  int width;
  int bytes_per_line;
  int ymax;
  int page;
  std::vector<uint8_t> data;                           // literal bytes
  std::vector<std::pair<uint32_t, uint8_t>> expected;  // linear address (plane 0), byte
};

const uint8_t kUntouched = 0x55;

class PlaneLines : public Decoders, public ::testing::WithParamInterface<LineCase> {
 protected:
  void Untouch() {
    FillPlanes(kUntouched);
    for (uint16_t offset = 0; offset < 0x100; ++offset) pc_->Poke(0xB000, offset, kUntouched);
  }
  void ExpectStored(const LineCase& c) {
    for (const auto& [address, value] : c.expected) {
      const uint8_t got = address - 0xA0000u < 0x10000u
                              ? Plane(0, static_cast<int>(address - 0xA0000u))
                              : pc_->Peek(static_cast<uint16_t>(address >> 4), address & 15);
      EXPECT_EQ(got, value) << std::hex << address;
    }
  }
};

TEST_P(PlaneLines, LandAsStoredOneByOne) {
  const LineCase& c = GetParam();
  PcxFields f;
  f.xmax = c.width - 1;
  f.ymax = c.ymax;
  f.planes = 1;
  f.bytes_per_line = c.bytes_per_line;
  const std::vector<uint8_t> file = MakePcx(f, c.data);
  Untouch();
  picture::DecodePcxMemory(file, c.page);
  ExpectStored(c);
  Untouch();
  WriteFile("BILD.PCX", file);
  std::string header(836, ' ');
  ASSERT_EQ(picture::OpenPcx("BILD.PCX", header), -1);
  picture::DecodePcxPlanar(c.page);
  ExpectStored(c);
}

const LineCase kLineCases[] = {
    {"DataEndingMidLine", 12, 2, 0, 0, {0xAA}, {{0xA0000, 0xAA}, {0xA0001, kUntouched}}},
    {"FewerBytesPerLineThanTheWidthNeeds",
     20,
     2,
     1,
     0,
     {0x11, 0x22, 0x33, 0x44},
     {{0xA0000, 0x11},
      {0xA0001, 0x22},
      {0xA0002, kUntouched},
      {0xA0050, 0x33},
      {0xA0051, 0x44},
      {0xA0052, kUntouched}}},
    {"PaddingPastAPartialByte",
     12,
     3,
     0,
     0,
     {0xFF, 0xFF, 0xFF},
     {{0xA0000, 0xFF}, {0xA0001, 0xF5}, {0xA0002, kUntouched}}},
    {"NoBytesPerLine",
     8,
     0,
     1,
     0,
     {0x81, 0x82},
     {{0xA0000, 0x81}, {0xA0001, kUntouched}, {0xA0050, kUntouched}, {0xA0051, 0x82}}},
    {"SecondPage",
     16,
     2,
     0,
     1,
     {0x12, 0x34},
     {{0xA8000, 0x12}, {0xA8001, 0x34}, {0xA0000, kUntouched}}},
    // Line 819 starts at FFF0h: its last four bytes wrap to the top, over line 0.
    {"FirstPageWrappingAt64K",
     160,
     20,
     819,
     0,
     [] {
       std::vector<uint8_t> data = Literals(819 * 20, 0x11);
       data.resize(820 * 20, 0x22);
       return data;
     }(),
     {{0xAFFF0, 0x22}, {0xAFFFF, 0x22}, {0xA0000, 0x22}, {0xA0003, 0x22}, {0xA0004, 0x11}}},
    // Line 409 of the second page starts at A800:7FD0h, line 410 at A800:8020h, past the video
    // window.
    {"SecondPagePastTheVideoWindow",
     16,
     2,
     410,
     1,
     Literals(822, 0x3C),
     {{0xAFFD0, 0x3C}, {0xB0020, 0x3C}, {0xB0021, 0x3C}, {0xB0022, kUntouched}}},
};

INSTANTIATE_TEST_SUITE_P(Table, PlaneLines, ::testing::ValuesIn(kLineCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Decoders, MemoryDecoderStartsAtYminAndStopsAtItsBuffer) {
  PcxFields f;
  f.ymin = 2;
  f.ymax = 3;
  std::vector<uint8_t> file = MakePcx(f, Literals(700, 0x44));
  picture::DecodePcxMemory(file, 0);
  ExpectPlanes(Literals(640, 0x44), 3);  // two lines from the top, then nothing
  // A count as the buffer's last byte has no data byte to read.
  file = MakePcx(f, {0x12, 0xC9});
  gfx::SetVideoMode(0x12);
  picture::DecodePcxMemory(file, 0);
  EXPECT_EQ(Plane(0, 0), 0x12);
  EXPECT_EQ(Plane(0, 1), 0);
  // Another encoding draws nothing.
  f.encoding = 0;
  picture::DecodePcxMemory(MakePcx(f, Literals(10, 0x44)), 0);
  EXPECT_EQ(Plane(0, 0), 0x12);
}

TEST_F(Decoders, LoadFileToMemoryFillsOnlyTheRoomItHas) {
  std::vector<uint8_t> file(140000);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<uint8_t>(i * 7 + 1);
  WriteFile("BIG.PCX", file);
  EXPECT_EQ(picture::FileSize("BIG.PCX"), 140000);
  EXPECT_EQ(picture::FileSize("NONE.PCX"), -1);
  std::vector<uint8_t> small(200, 0);
  EXPECT_EQ(picture::LoadFileToMemory("BIG.PCX", small), -1);
  EXPECT_TRUE(std::equal(small.begin(), small.end(), file.begin()));
  std::vector<uint8_t> large(150000, 0);
  EXPECT_EQ(picture::LoadFileToMemory("BIG.PCX", large), -1);
  EXPECT_TRUE(std::equal(large.begin(), large.begin() + 131068, file.begin()));
  EXPECT_TRUE(std::all_of(large.begin() + 131068, large.end(), [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(picture::LoadFileToMemory("NONE.PCX", large), 0);
}

// ---- The window of a wide picture -----------------------------------------------------

std::vector<uint8_t> WideData(int lines) {
  std::vector<uint8_t> data;
  for (int y = 0; y < lines; ++y) {
    for (int p = 0; p < 4; ++p) {
      for (int k = 0; k < 82; ++k) data.push_back(static_cast<uint8_t>(k + 1 + y * 3 + p));
    }
  }
  return data;
}

class WindowDecoder : public Decoders {
 protected:
  void DecodeWindow(int first_column, int first_line) {
    PcxFields f;
    f.ymax = 3;
    f.bytes_per_line = 82;
    WriteFile("WIDE.PCX", MakePcx(f, WideData(4)));
    std::string header(836, ' ');
    ASSERT_EQ(picture::OpenPcx("WIDE.PCX", header), -1);
    picture::DecodePcxWindow(0, first_column, first_line, first_column + 79, 479 + first_line);
  }
};

TEST_F(WindowDecoder, DrawsItsColumnsAndNeverThePastTheWidthBytes) {
  DecodeWindow(1, 0);
  for (int y = 0; y < 4; ++y) {
    for (int p = 0; p < 4; ++p) {
      EXPECT_EQ(Plane(p, y * 80), 1 + y * 3 + p);
      EXPECT_EQ(Plane(p, y * 80 + 79), 80 + y * 3 + p);
    }
  }
  EXPECT_EQ(Plane(0, 4 * 80), 0);
  // From byte column 3: columns 3..80 land at the left; the rest of the row keeps what it had.
  DecodeWindow(3, 0);
  EXPECT_EQ(Plane(0, 0), 3);
  EXPECT_EQ(Plane(2, 80 + 77), 80 + 3 + 2);
  EXPECT_EQ(Plane(0, 78), 79);
}

TEST_F(WindowDecoder, FirstLineOfTheWindowIsAtTheTop) {
  DecodeWindow(1, 2);
  EXPECT_EQ(Plane(1, 0), 1 + 2 * 3 + 1);
  EXPECT_EQ(Plane(1, 80), 1 + 3 * 3 + 1);
  EXPECT_EQ(Plane(1, 160), 0);
}

// ---- CGA and Hercules banks --------------------------------------------------------------

TEST_F(Decoders, CgaAndHerculesLinesLandInTheirBanks) {
  auto memory = [&](uint32_t address) { return pc_->memory()[address]; };
  PcxFields f;
  f.planes = 1;
  f.ymax = 2;
  std::vector<uint8_t> data;
  for (int y = 0; y < 3; ++y) data.insert(data.end(), {0xD0, static_cast<uint8_t>(y + 1)});
  WriteFile("CGA.PCX", MakePcx(f, data));
  std::string header(836, ' ');
  ASSERT_EQ(picture::OpenPcx("CGA.PCX", header), -1);
  picture::DecodePcxCga(0);
  // 16 bytes per line in the file, 80 on the screen: only the first 16 of each line change.
  f.bytes_per_line = 16;
  WriteFile("CGA.PCX", MakePcx(f, data));
  ASSERT_EQ(picture::OpenPcx("CGA.PCX", header), -1);
  picture::DecodePcxCga(0);
  EXPECT_EQ(memory(0xB8000 + 15), 1);
  EXPECT_EQ(memory(0xB8000 + 0x2000), 2);
  EXPECT_EQ(memory(0xB8000 + 0x2000 + 16), 0);
  EXPECT_EQ(memory(0xB8000 + 80), 3);

  f.bytes_per_line = 90;
  f.ymax = 4;
  data.clear();
  for (int y = 0; y < 5; ++y) {
    data.insert(data.end(), {0xFF, static_cast<uint8_t>(y + 1), 0xDB, static_cast<uint8_t>(y + 1)});
  }
  WriteFile("HERC.PCX", MakePcx(f, data));
  ASSERT_EQ(picture::OpenPcx("HERC.PCX", header), -1);
  picture::DecodePcxHercules(0);
  EXPECT_EQ(memory(0xB0000 + 89), 1);
  EXPECT_EQ(memory(0xB0000 + 0x2000), 2);
  EXPECT_EQ(memory(0xB0000 + 0x4000), 3);
  EXPECT_EQ(memory(0xB0000 + 0x6000 + 89), 4);
  EXPECT_EQ(memory(0xB0000 + 90), 5);
}

TEST_F(Decoders, OpenPcxRefusesWhatItCannotRead) {
  std::string header(836, ' ');
  EXPECT_EQ(picture::OpenPcx("NONE.PCX", header), 0);
  PcxFields f;
  f.encoding = 0;
  WriteFile("RAW.PCX", MakePcx(f));
  EXPECT_EQ(picture::OpenPcx("RAW.PCX", header), 0);
  WriteFile("HEAD.PCX", std::vector<uint8_t>(100, 1));
  EXPECT_EQ(picture::OpenPcx("HEAD.PCX", header), 0);
  WriteFile("OK.PCX", MakePcx(PcxFields{}));
  std::string too_short(835, ' ');
  EXPECT_EQ(picture::OpenPcx("OK.PCX", too_short), 0);
  EXPECT_EQ(picture::OpenPcx("OK.PCX", header), -1);
  EXPECT_EQ(static_cast<uint8_t>(header[0]), 10);
  EXPECT_EQ(static_cast<uint8_t>(header[66]), 80);
  EXPECT_EQ(header[68], ' ');
  picture::ClosePcx();
}

}  // namespace
}  // namespace picture_test
