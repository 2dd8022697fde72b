// PCX pictures of any size and depth: 1 to 4 bit planes, 2 or 4 bits in one plane, 256
// colours with the palette at the end, or 24-bit colour in three planes. The run-length code
// goes through the program's own decoding loop, a row at a time into the reduced picture.
#include <array>
#include <string>
#include <vector>

#include "import/picture_screen.h"
#include "import/read_image.h"
#include "import/readers.h"
#include "import/reduce.h"
#include "picture/pcx_rle.h"

namespace image_import {
namespace {

constexpr size_t kHeaderBytes = 128;
constexpr size_t kPaletteTail = 769;  // 0Ch, then 256 colours
constexpr uint8_t kPaletteMarker = 0x0C;

uint16_t WordAt(std::span<const uint8_t> file, size_t offset) {
  return static_cast<uint16_t>(file[offset] | file[offset + 1] << 8);
}

// Collects the decoded plane lines of one row of the picture at a time and hands each full row
// on, so that only a row of planes is held.
template <class OnRow>
class LineSink {
 public:
  LineSink(size_t bytes_per_line, size_t planes, size_t rows, OnRow on_row)
      : bytes_per_line_(bytes_per_line),
        planes_(planes),
        plane_lines_(rows * planes),
        bytes_(bytes_per_line * planes),
        on_row_(on_row) {}
  void Put(uint8_t byte) {
    bytes_[(lines_ % planes_) * bytes_per_line_ + in_line_] = byte;
    ++in_line_;
  }
  bool LineFull() const { return in_line_ >= bytes_per_line_; }
  bool EndLine(bool test_end) {
    in_line_ = 0;
    ++lines_;
    if (lines_ % planes_ == 0 && lines_ <= plane_lines_) on_row_(bytes_.data());
    return test_end && lines_ >= plane_lines_;
  }
  bool Complete() const { return lines_ >= plane_lines_; }

 private:
  size_t bytes_per_line_, planes_, plane_lines_;
  std::vector<uint8_t> bytes_;
  size_t in_line_ = 0, lines_ = 0;
  OnRow on_row_;
};

// The run-length code's bytes from the file, letting go of what has been passed.
class PassingSource {
 public:
  PassingSource(std::span<const uint8_t> file, size_t start) : file_(file), next_(start) {}
  bool Lead(uint8_t& byte) { return Data(byte); }
  bool Data(uint8_t& byte) {
    if (next_ >= file_.size()) return false;
    byte = file_[next_++];
    if ((next_ & kCheckEvery) == 0) PassedBefore(file_, next_);
    return true;
  }

 private:
  static constexpr size_t kCheckEvery = (size_t{1} << 20) - 1;
  std::span<const uint8_t> file_;
  size_t next_;
};

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The colours of a picture with up to 16 of them: the header's palette where the version says
// it holds one, black and white for a 2-colour picture without one, else the standard colours.
std::array<Rgb, 16> HeaderPalette(std::span<const uint8_t> file, int colours) {
  std::array<Rgb, 16> palette{};
  const bool has_palette = file[1] == 2 || file[1] == 5;
  bool all_zero = true;
  for (size_t i = 16; i < 64; ++i) all_zero &= file[i] == 0;
  if (colours == 2 && (!has_palette || all_zero)) {
    palette[1] = {255, 255, 255};
    return palette;
  }
  for (size_t i = 0; i < 16; ++i) {
    if (has_palette) {
      palette[i] = {file[16 + 3 * i], file[17 + 3 * i], file[18 + 3 * i]};
    } else {
      const DacColour& c = StandardPalette()[i];
      palette[i] = {Shown(c.red), Shown(c.green), Shown(c.blue)};
    }
  }
  return palette;
}

// The sample of `bits` bits at pixel x of a packed line.
unsigned Sample(const uint8_t* line, int x, int bits) {
  const int bit = x * bits;
  return (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
}

}  // namespace

DecodedImage ReadPcx(std::span<const uint8_t> file) {
  if (file.size() < kHeaderBytes) throw ImportFailure("truncated PCX header");
  const int bits = file[3];
  const int planes = file[65];
  const int64_t width = int64_t{WordAt(file, 8)} - WordAt(file, 4) + 1;
  const int64_t height = int64_t{WordAt(file, 10)} - WordAt(file, 6) + 1;
  const size_t bytes_per_line = WordAt(file, 66);
  const bool indexed = (bits == 1 && planes >= 1 && planes <= 4) ||
                       (planes == 1 && (bits == 2 || bits == 4 || bits == 8));
  const bool direct = bits == 8 && (planes == 3 || planes == 4);
  if (!indexed && !direct) {
    throw ImportFailure("unsupported PCX layout (" + std::to_string(planes) + " planes of " +
                        std::to_string(bits) + " bits)");
  }
  if (file[2] != 1) throw ImportFailure("unsupported PCX encoding " + std::to_string(file[2]));
  CheckDimensions(width, height);
  // Lines are padded to whole bytes, usually to an even count; more would be a damaged header.
  const uint64_t needed_bytes = (static_cast<uint64_t>(width) * bits + 7) / 8;
  if (bytes_per_line < needed_bytes || bytes_per_line > needed_bytes + 16) {
    throw ImportFailure("damaged PCX header (bytes per line do not fit the width)");
  }
  std::array<Rgb, 256> colours{};
  if (bits == 8 && planes == 1) {
    const bool tail = file.size() >= kHeaderBytes + kPaletteTail &&
                      file[file.size() - kPaletteTail] == kPaletteMarker;
    for (size_t i = 0; i < 256; ++i) {
      const size_t at = file.size() - kPaletteTail + 1 + 3 * i;
      const auto grey = static_cast<uint8_t>(i);
      colours[i] = tail ? Rgb{file[at], file[at + 1], file[at + 2]} : Rgb{grey, grey, grey};
    }
  } else if (indexed) {
    const auto header = HeaderPalette(file, 1 << (bits * planes));
    std::copy(header.begin(), header.end(), colours.begin());
  }
  Reducer reducer(width, height, ReductionFactor(width, height));
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * 3);
  const auto on_row = [&](const uint8_t* lines) {
    uint8_t* out = rgb.data();
    const auto line = [&](int plane) {
      return lines + static_cast<size_t>(plane) * bytes_per_line;
    };
    for (int x = 0; x < width; ++x, out += 3) {
      if (direct) {
        for (int c = 0; c < 3; ++c) out[c] = line(c)[x];
        continue;
      }
      unsigned index = 0;
      for (int p = 0; p < planes; ++p) index |= Sample(line(p), x, bits) << (p * bits);
      const Rgb& c = colours[index];
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
    }
    reducer.AddRow(rgb.data());
  };
  LineSink sink(bytes_per_line, static_cast<size_t>(planes), static_cast<size_t>(height), on_row);
  PassingSource source(file, kHeaderBytes);
  picture::rle::Decode(source, sink);
  if (!sink.Complete()) throw ImportFailure("truncated PCX image data");
  return reducer.Finish();
}

}  // namespace image_import
