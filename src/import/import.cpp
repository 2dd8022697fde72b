#include "import/import.h"

#include <cmath>
#include <cstring>

#include "hw/dos_names.h"
#include "import/frame_find.h"
#include "import/output_name.h"
#include "import/quantise.h"
#include "import/read_image.h"
#include "import/resample.h"

namespace image_import {
namespace {

constexpr int kTwoColours = 2;
constexpr const char* kExtension = ".PCX";

void Tell(const ImportRequest& request, const char* stage) {
  if (request.progress) request.progress(stage);
}

// A coordinate as the standard-error line prints it, so that the printed numbers given back
// as corners make the same picture.
double TwoDecimals(double value) {
  return std::round(value * 100) / 100;
}

// The chart frame asked for among those found; nothing when there is none and the whole image
// will do. Throws ImportFailure when there is none and it will not.
std::optional<Quad> FoundFrame(const ImportRequest& request, const DecodedImage& image,
                               ImportResult& result) {
  Tell(request, "finding the chart frame");
  result.frame_searched = true;
  const std::vector<Quad> frames = FindChartFrames(image);
  result.charts = static_cast<int>(frames.size());
  if (request.chart > result.charts) {
    throw ImportFailure("--chart " + std::to_string(request.chart) + " asks for chart " +
                        std::to_string(request.chart) + ", but " +
                        (frames.empty() ? std::string("no chart frame")
                                        : std::to_string(frames.size()) + " chart frame" +
                                              (frames.size() == 1 ? "" : "s")) +
                        " found");
  }
  if (frames.empty()) {
    if (request.corner_source == CornerSource::kFoundOrWhole) return std::nullopt;
    throw ImportFailure("no chart frame found; --corners whole fits the whole image");
  }
  const size_t index =
      request.chart > 0 ? static_cast<size_t>(request.chart - 1) : LargestFrame(frames);
  result.chart = static_cast<int>(index) + 1;
  Quad frame = frames[index];
  for (Point& p : frame) p = {TwoDecimals(p.x), TwoDecimals(p.y)};
  result.frame = frame;
  return frame;
}

Layout LayoutFor(const ImportRequest& request, const DecodedImage& image, ImportResult& result) {
  if (!request.corners) {
    if (request.corner_source == CornerSource::kWhole ||
        request.corner_source == CornerSource::kGiven) {
      return LayoutWhole(image.width, image.height);
    }
    const std::optional<Quad> frame = FoundFrame(request, image, result);
    if (!frame) return LayoutWhole(image.width, image.height);
    return LayoutOnCorners(*frame, image.width, image.height);
  }
  const auto& c = *request.corners;
  const Quad corners = {Point{c[0], c[1]}, Point{c[2], c[3]}, Point{c[4], c[5]}, Point{c[6], c[7]}};
  return LayoutOnCorners(corners, image.width, image.height);
}

// The file's bytes for the picture, and where the corners landed; throws ImportFailure.
std::vector<uint8_t> MakePicture(const ImportRequest& request, ImportResult& result) {
  Tell(request, "reading");
  const std::vector<uint8_t> file = ReadImageFile(request.image);
  Tell(request, "decoding");
  const DecodedImage image = DecodeImage(file, {request.page, request.page_dpi});
  const Layout layout = LayoutFor(request, image, result);
  result.corners = layout.corners;
  Tell(request, "resampling");
  const std::vector<uint8_t> rgb = Resample(image, layout.picture_to_source);
  Tell(request, "reducing the colours");
  const ColouredPicture picture = request.colours == kTwoColours
                                      ? ThresholdTwo(rgb, request.dither)
                                      : QuantiseSixteen(rgb, request.dither);
  Tell(request, "writing");
  return EncodePicture(picture.colours, picture.palette, request.colours == kTwoColours ? 1 : 4);
}

}  // namespace

ImportResult ImportImage(const ImportRequest& request) {
  ImportResult result;
  const std::string output = DosBaseName(request.output);
  if (!request.output.empty() && !IsPictureBaseName(output)) {
    result.status = ImportStatus::kBadName;
    result.reason = "--output wants 1 to 8 characters DOS allows in a file name, not \"" +
                    request.output + "\"";
    return result;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes = MakePicture(request, result);
  } catch (const ImportFailure& failure) {
    result.status = ImportStatus::kUnusable;
    result.reason = failure.what();
    return result;
  } catch (const std::bad_alloc&) {
    result.status = ImportStatus::kUnusable;
    result.reason = "not enough memory to decode it";
    return result;
  }
  if (output.empty()) {
    result.series_base = DerivedBaseName(request.image);
  } else {
    result.name = output + kExtension;
  }
  const int error_number = request.drive->Prepare(bytes, result.picture);
  if (error_number != 0) {
    const std::string name =
        output.empty() ? request.drive->FreeName(result.series_base, kExtension) : result.name;
    result.status = ImportStatus::kNotWritten;
    result.reason =
        "cannot write " + hw::dos::HostNameOf(name) + ": " + std::strerror(error_number);
    return result;
  }
  result.status = ImportStatus::kReady;
  return result;
}

}  // namespace image_import
