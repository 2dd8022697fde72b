// The header check, the picture acceptance and what a header asks of the display.
#include "picture/pcxheadr.h"

#include <gtest/gtest.h>

#include "hw/cp437.h"
#include "picture/grafmess.h"
#include "picture_machine.h"
#include "support/case_name.h"

namespace picture_test {
namespace {

// Follows a header from the file to the screen settings it leads to. CheckPcxHeader reads the file
// and fills in validity, size and colour count, and AcceptPicture judges those numbers, either
// updating the shared CurrentPicture and ColourPicture or returning a message with its box width.
// ParsePcxHeader and SetPcxPalette work instead on a header string in memory, choosing a display
// code and loading the palette for it. The tables hold one header per row with the results
// expected from it.
struct HeaderCase {
  const char* what;
  PcxFields fields;
  int16_t width, height;
  int32_t colours;
  bool accepted;
  int colour_picture;  // when accepted
};

// Starts from the default 640x480 header with 16 colours, so a row names just the fields it
// changes. The lambdas must not capture, since they are passed as plain function pointers.
PcxFields With(void (*change)(PcxFields&)) {
  PcxFields f;
  change(f);
  return f;
}

// Width is xmax - xmin + 1, so 10 to 649 gives 640, and xmin 0xFFFF counts as -1: 638 + 1 + 1 =
// 640. Colours are 2 to the power of planes times bits per pixel: 4 planes of 1 bit give 16, no
// planes give 1. An exponent of 30 still fits the signed 32-bit result; from 31 on the count is 0,
// as for 2 x 16 = 32. Acceptance needs 640x480 with 2 or 16 colours, and 16 makes it a colour
// picture.
const HeaderCase kHeaderCases[] = {
    {"standard 16 colours", PcxFields{}, 640, 480, 16, true, 1},
    {"one plane of one bit", With([](PcxFields& f) { f.planes = 1; }), 640, 480, 2, true, 0},
    {"one plane of four bits", With([](PcxFields& f) { f.planes = 1, f.bits_per_pixel = 4; }), 640,
     480, 16, true, 1},
    {"one plane of 8 bits", With([](PcxFields& f) { f.planes = 1, f.bits_per_pixel = 8; }), 640,
     480, 256, false, 0},
    {"window position", With([](PcxFields& f) { f.xmin = 10, f.xmax = 649; }), 640, 480, 16, true,
     1},
    {"320x200 with 2 bits",
     With([](PcxFields& f) { f.xmax = 319, f.ymax = 199, f.planes = 1, f.bits_per_pixel = 2; }),
     320, 200, 4, false, 0},
    {"30 bits still counted", With([](PcxFields& f) { f.planes = 30; }), 640, 480, 1 << 30, false,
     0},
    {"31 bits have no count", With([](PcxFields& f) { f.planes = 31; }), 640, 480, 0, false, 0},
    {"2 planes of 16 bits wrap no more",
     With([](PcxFields& f) { f.planes = 2, f.bits_per_pixel = 16; }), 640, 480, 0, false, 0},
    {"largest product", With([](PcxFields& f) { f.planes = 255, f.bits_per_pixel = 255; }), 640,
     480, 0, false, 0},
    {"no planes", With([](PcxFields& f) { f.planes = 0; }), 640, 480, 1, false, 0},
    {"signed fields", With([](PcxFields& f) { f.xmin = 0xFFFF, f.xmax = 638; }), 640, 480, 16, true,
     1},
};

class HeaderCheck : public PictureMachine, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderCheck, ReportsFieldsAndAcceptance) {
  const HeaderCase& c = GetParam();
  WriteFile("BILD.PCX", MakePcx(c.fields, Literals(20, 0x11)));
  int16_t valid = -1, width = 0, height = 0;
  int32_t colours = -1;
  picture::CheckPcxHeader("BILD.PCX", valid, width, height, colours);
  // A recognised header reports the PCX identification byte itself, 10, rather than a plain true.
  EXPECT_EQ(valid, 10);
  EXPECT_EQ(width, c.width);
  EXPECT_EQ(height, c.height);
  EXPECT_EQ(colours, c.colours);

  // Both values are ones that accepting BILD.PCX cannot produce, so a refusal that touched either
  // of them would show up below.
  picture::CurrentPicture() = "grafmess.pic";
  picture::ColourPicture() = 7;
  const picture::Acceptance result =
      picture::AcceptPicture("BILD.PCX", valid, width, height, colours);
  EXPECT_EQ(result.accepted, c.accepted);
  if (c.accepted) {
    EXPECT_TRUE(result.message.empty());
    EXPECT_EQ(picture::CurrentPicture(), "BILD.PCX");
    EXPECT_EQ(picture::ColourPicture(), c.colour_picture);
  } else {
    EXPECT_EQ(result.box_width, 59);
    EXPECT_EQ(picture::CurrentPicture(), "grafmess.pic");
    EXPECT_EQ(picture::ColourPicture(), 7);
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, HeaderCheck, ::testing::ValuesIn(kHeaderCases),
                         test::NameFromWhat());

using HeaderRefusal = PictureMachine;

TEST_F(HeaderRefusal, NoPcxIdentificationOrNoHeaderGivesValidZero) {
  WriteFile("WRONG.PCX", MakePcx(With([](PcxFields& f) { f.identification = 5; })));
  std::vector<uint8_t> short_file = MakePcx(PcxFields{});
  // One byte less than the 128 bytes of a PCX header.
  short_file.resize(127);
  WriteFile("SHORT.PCX", short_file);
  // A directory carries a name that exists but has no header to read, so it must end like a
  // missing file.
  std::filesystem::create_directory(folder_ / "DIR.PCX");
  for (const char* name : {"WRONG.PCX", "SHORT.PCX", "DIR.PCX", "MISSING.PCX"}) {
    // On failure only valid is written. The odd starting numbers show that width and colours keep
    // what the caller had.
    int16_t valid = -1, width = 77, height = 78;
    int32_t colours = 79;
    picture::CheckPcxHeader(name, valid, width, height, colours);
    EXPECT_EQ(valid, 0) << name;
    EXPECT_EQ(width, 77) << name;
    EXPECT_EQ(colours, 79) << name;
  }
  // Validity 0 selects the identification message, which has a narrower box, 32 against 59 for the
  // resolution message.
  const picture::Acceptance result = picture::AcceptPicture("WRONG.PCX", 0, 0, 0, 0);
  EXPECT_FALSE(result.accepted);
  EXPECT_EQ(result.box_width, 32);
  EXPECT_EQ(
      result.message,
      hw::Cp437("Laut File-Identifizierungsnummer handelt es sich hierbei nicht um ein PCX-File!"));
}

TEST_F(HeaderRefusal, ResolutionMessageJoinsNumberTexts) {
  const picture::Acceptance big = picture::AcceptPicture("BIG.PCX", 10, 800, 600, 256);
  EXPECT_EQ(big.message,
            hw::Cp437("Das PCX-File entspricht nicht der geforderten Auflösung von 640x480x16 "
                      "bzw. 640x480x2. Das File BIG.PCX hat wahrscheinlich eine Auflösung von: "
                      "800 x 600 x 256 ."));
  EXPECT_EQ(big.message.find('\x94'), 50u);  // ö in code page 437
  // A positive number or zero brings a blank in the place of its sign, which is why 800 stands
  // apart from the colon above. The minus sign takes that place, so -5 follows the colon directly.
  const picture::Acceptance odd = picture::AcceptPicture("ODD.PCX", 10, -5, 0, 16);
  EXPECT_NE(odd.message.find(":-5 x 0 x 16 ."), std::string::npos) << odd.message;
}

// ---- The display code and palette a header asks for -----------------------------------

std::string HeaderBuffer(const PcxFields& f) {
  std::string header(836, ' ');
  const std::vector<uint8_t> bytes = MakePcx(f);
  // These 68 bytes run through the bytes-per-line word at offset 66 and include the 48 palette
  // bytes; the blanks after them match what OpenPcx leaves in its 836-character buffer.
  std::copy_n(bytes.begin(), 68, header.begin());
  return header;
}

struct CodeCase {
  const char* what;
  PcxFields fields;
  int code_in, code_out;
};

// The order of the rules matters, since the first match decides: 320 wide with 8 bits gives 9
// before the plain 320 rule can give 4. Rows that set hres or vres to 0 leave the picture's own
// size as the only thing to match. The 600-line rows match no size rule: a code of 5 already set
// is kept, while 0 is replaced by one chosen from planes and bits, here 8 for four planes.
const CodeCase kCodeCases[] = {
    {"640x480", PcxFields{}, 0, 8},
    {"320 wide, 8 bits", With([](PcxFields& f) { f.xmax = 319, f.bits_per_pixel = 8; }), 0, 9},
    {"320 wide", With([](PcxFields& f) { f.xmax = 319; }), 0, 4},
    {"resolution 320", With([](PcxFields& f) { f.hres = 320; }), 0, 4},
    {"resolution 720", With([](PcxFields& f) { f.hres = 720; }), 0, 2},
    {"720 wide", With([](PcxFields& f) { f.xmax = 719, f.hres = 0; }), 0, 2},
    {"vertical 200", With([](PcxFields& f) { f.vres = 200; }), 0, 6},
    {"200 lines", With([](PcxFields& f) { f.ymax = 199, f.vres = 0; }), 0, 6},
    {"vertical 350", With([](PcxFields& f) { f.vres = 350; }), 0, 5},
    {"300 lines", With([](PcxFields& f) { f.ymax = 299, f.vres = 0; }), 0, 5},
    {"600 lines keep the code", With([](PcxFields& f) { f.ymax = 599, f.vres = 600; }), 5, 5},
    {"600 lines, 4 planes", With([](PcxFields& f) { f.ymax = 599, f.vres = 600; }), 0, 8},
    {"800 wide, one plane", With([](PcxFields& f) { f.xmax = 799, f.hres = 800, f.planes = 1; }), 0,
     6},
    {"800 wide, 2 bits",
     With([](PcxFields& f) { f.xmax = 799, f.hres = 800, f.bits_per_pixel = 2; }), 0, 4},
    {"800 wide, 8 bits",
     With([](PcxFields& f) { f.xmax = 799, f.hres = 800, f.bits_per_pixel = 8; }), 0, 9},
};

// No machine is needed, because ParsePcxHeader works only on the string and the code passed in.
class DisplayCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(DisplayCode, FirstMatchingRule) {
  int code = GetParam().code_in;
  // The code is passed by reference and is both input and result.
  picture::ParsePcxHeader(HeaderBuffer(GetParam().fields), code);
  EXPECT_EQ(code, GetParam().code_out) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Headers, DisplayCode, ::testing::ValuesIn(kCodeCases),
                         test::NameFromWhat());

using PcxPalette = PictureMachine;

PcxFields WithPalette(uint8_t version) {
  PcxFields f;
  f.version = version;
  // The values run from 3 to 238 and so stay within a byte. Entries 1 and 2 are then overwritten
  // with values on the edges of the four EGA levels.
  for (size_t i = 0; i < 48; ++i) f.palette[i] = static_cast<uint8_t>(i * 5 + 3);
  f.palette[3] = 0x40, f.palette[4] = 0x80, f.palette[5] = 0xC0;  // entry 1
  f.palette[6] = 0xFF, f.palette[7] = 0x00, f.palette[8] = 0x00;  // entry 2
  return f;
}

TEST_F(PcxPalette, Code8LoadsIdentityRegistersAndQuarteredDac) {
  // With 0x3F in the registers beforehand, the identity values below can only come from the call.
  for (int i = 0; i < 16; ++i) pc_->vga().SetPalette(i, 0x3F);
  picture::SetPcxPalette(HeaderBuffer(WithPalette(5)), 8);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(pc_->vga().palette(i), i);
    const PcxFields f = WithPalette(5);
    const hw::DacEntry dac = pc_->vga().dac(i);
    EXPECT_EQ(dac.r, f.palette[3 * i] / 4) << i;
    EXPECT_EQ(dac.g, f.palette[3 * i + 1] / 4) << i;
    EXPECT_EQ(dac.b, f.palette[3 * i + 2] / 4) << i;
  }
}

TEST_F(PcxPalette, Code5BuildsEgaColourValues) {
  picture::SetPcxPalette(HeaderBuffer(WithPalette(2)), 5);
  // Each component is cut to its top two bits: 0x40, 0x80 and 0xC0 become 1, 2 and 3. The low bit
  // selects the secondary colour and the high bit the primary one, so red gives 0x20, green 0x02
  // and blue 0x09, together 0x2B.
  EXPECT_EQ(pc_->vga().palette(1), 0x2B);  // r 1, g 2, b 3
  EXPECT_EQ(pc_->vga().palette(2), 0x24);  // r 3
}

TEST_F(PcxPalette, OtherVersionsAndCodesLeaveThePalette) {
  for (const auto& [version, code] : {std::pair{0, 8}, {3, 8}, {5, 6}, {5, 4}}) {
    // Registers and DAC are set again for every pair, so a change made by one pair cannot hide or
    // cause a failure in the next.
    for (int i = 0; i < 16; ++i) pc_->vga().SetPalette(i, 0x3F);
    pc_->vga().SetDac(1, {1, 2, 3});
    picture::SetPcxPalette(HeaderBuffer(WithPalette(static_cast<uint8_t>(version))), code);
    EXPECT_EQ(pc_->vga().palette(4), 0x3F) << version << " " << code;
    EXPECT_EQ(pc_->vga().dac(1).b, 3) << version << " " << code;
  }
}

}  // namespace
}  // namespace picture_test
