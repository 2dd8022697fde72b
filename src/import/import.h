// The import: any image in, a 640x480 PCX picture the program shows, calibrates and measures
// out, written into the program's folder; the caller puts it in place under its DOS name.
#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hw/dos_drive.h"
#include "import/decoded_image.h"
#include "import/layout.h"

namespace image_import {

// Where the plot area's corners come from.
enum class CornerSource {
  kFoundOrWhole,  // the chart frame found, else the whole image
  kFound,         // the chart frame found, else the image is not used
  kWhole,         // the whole image
  kGiven,         // `corners` (given corners are taken whatever this says)
};

struct ImportRequest {
  std::filesystem::path image;
  hw::DosDrive* drive = nullptr;                 // the program's folder
  std::optional<std::array<double, 8>> corners;  // X1,Y1 .. X4,Y4: TL, TR, BR, BL
  int page = 1;
  double page_dpi = 150;
  int colours = 16;  // 16 or 2
  bool dither = false;
  std::string output;  // the DOS base name; empty: derived from the image's name, made unique
  // Told what is being done; the caller decides whether it is shown.
  std::function<void(const char* stage)> progress;
  CornerSource corner_source = CornerSource::kFoundOrWhole;  // kGiven when `corners` are given
  int chart = 0;  // which of the charts found, in reading order from 1; 0: the largest
};

// kReady: the picture is written into the folder, but not yet under a name.
enum class ImportStatus { kReady, kBadName, kUnusable, kNotWritten };

struct ImportResult {
  ImportStatus status = ImportStatus::kUnusable;
  hw::PreparedFile picture;
  // The name asked for (NAME.PCX in DOS characters), or, when it is to be derived, the base of
  // the series of names the first free one is taken from.
  std::string name;
  std::string series_base;
  std::array<PixelPosition, 4> corners{};
  std::string reason;  // why not, for the message
  // With no drive in the request, the picture's bytes in place of `picture`, for the caller to
  // prepare where it suits it (a window, off the thread that runs the program).
  std::vector<uint8_t> bytes;
  // Whether the chart frame was looked for; the frame used (in the image's coordinates, as
  // printed: two decimals), which chart it is from 1 and of how many.
  bool frame_searched = false;
  std::optional<Quad> frame;
  int chart = 0, charts = 0;
};

ImportResult ImportImage(const ImportRequest& request);

// An image opened once for a view of it (the corner view): decoded as the import decodes it
// (page, page_dpi and chart of the request count), with the chart frame the import would use
// without corners, in the image's coordinates with two decimals, as the standard-error line
// prints it.
struct OpenedImage {
  bool ok = false;
  std::string reason;  // why not, for the message
  DecodedImage image;
  std::optional<Quad> frame;  // none found: the image's own corners are the view's start
  int chart = 0, charts = 0;
};

OpenedImage OpenImage(const ImportRequest& request);
// The same for an image decoded elsewhere (a browser's own decoder): the frame looked for in
// `image`, which the answer then holds.
OpenedImage OpenDecoded(const ImportRequest& request, DecodedImage image);

// The import of an image decoded already (by OpenImage, or by a browser's own decoder), so a
// host that holds it need not decode it again: for the image OpenImage decoded from
// request.image, the same picture byte for byte as ImportImage of the same request.
ImportResult ImportDecoded(const ImportRequest& request, const DecodedImage& image);

// The picture the import makes of `image` with the plot area's `corners` (X1,Y1 .. X4,Y4, as
// --corners gives them), before its colours are reduced: 640x480 RGB, for a view's preview.
// Throws ImportFailure for corners the import refuses.
std::vector<uint8_t> StraightenedPicture(const DecodedImage& image,
                                         const std::array<double, 8>& corners);

// Ends the PDF pages' renderings under way (their child processes), so that their imports
// fail at once: for a window that closes while a page renders for hours.
void StopRendering();

// The import's module is found by these entry points.
using ImportEntry = void (*)(const ImportRequest& request, ImportResult& result);
inline constexpr const char* kImportEntry = "grafmess_import_image";
using OpenEntry = void (*)(const ImportRequest& request, OpenedImage& opened);
inline constexpr const char* kOpenEntry = "grafmess_open_image";
using ImportDecodedEntry = void (*)(const ImportRequest& request, const DecodedImage& image,
                                    ImportResult& result);
inline constexpr const char* kImportDecodedEntry = "grafmess_import_decoded";
using StopRenderingEntry = void (*)();
inline constexpr const char* kStopRenderingEntry = "grafmess_stop_rendering";

}  // namespace image_import

extern "C" void grafmess_import_image(const image_import::ImportRequest& request,
                                      image_import::ImportResult& result);
extern "C" void grafmess_open_image(const image_import::ImportRequest& request,
                                    image_import::OpenedImage& opened);
extern "C" void grafmess_import_decoded(const image_import::ImportRequest& request,
                                        const image_import::DecodedImage& image,
                                        image_import::ImportResult& result);
extern "C" void grafmess_stop_rendering();
