/*
 * Turns an image into the bytes of a 640x480 PCX picture, or opens it for a view with its chart
 * frame. Import and Open take the decoding as a callable, so the same steps serve an image read
 * here and one the caller already holds. MakePicture lays out, resamples, evens the light, reduces
 * the colours and encodes, and fills in the ImportResult on the way, so a failed import still
 * carries what was learnt before it. Import and Open turn ImportFailure and lack of memory into a
 * reason text; StraightenedPicture lets both through.
 */
#include "import/import.h"

#include <cmath>
#include <cstring>

#include "hw/dos_names.h"
#include "import/even_light.h"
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
  // An empty std::function throws when called, so a request without a listener is skipped here.
  if (request.progress) request.progress(stage);
}

// A coordinate as the standard-error line prints it, so that the printed numbers given back
// as corners make the same picture.
double TwoDecimals(double value) {
  // 12.346 becomes 1234.6, rounds to 1235 and gives 12.35.
  return std::round(value * 100) / 100;
}

// The chart frame asked for among those found; nothing when there is none and the whole image
// will do. Throws ImportFailure when there is none and it will not.
std::optional<Quad> FoundFrame(const ImportRequest& request, const DecodedImage& image,
                               ImportResult& result) {
  Tell(request, "finding the chart frame");
  // Set before the search, so that it also stands in the result when one of the throws below ends
  // the import.
  result.frame_searched = true;
  std::vector<Quad> frames = FindChartFrames(image);
  // Found in the decoded picture; given in the image's own coordinates.
  for (Quad& found : frames) {
    for (Point& p : found) {
      // The reverse of the step in PictureToDecoded: with factor 2 and origin -1, a decoded x of
      // 10 is 19 in the image.
      p = {static_cast<double>(image.origin_x) + p.x * image.factor,
           static_cast<double>(image.origin_y) + p.y * image.factor};
    }
  }
  result.charts = static_cast<int>(frames.size());
  // Tested before the fallback to the whole image: asking for chart 2 of an image without frames
  // fails even with kFoundOrWhole. Chart 0 passes, as the count is at least 0.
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
  // Charts count from 1, so chart 2 is index 1; the checks above keep the index inside a list that
  // is not empty.
  const size_t index =
      request.chart > 0 ? static_cast<size_t>(request.chart - 1) : LargestFrame(frames);
  result.chart = static_cast<int>(index) + 1;
  Quad frame = frames[index];
  // The rounded frame is both reported and returned for the layout, so the two cannot differ.
  for (Point& p : frame) p = {TwoDecimals(p.x), TwoDecimals(p.y)};
  result.frame = frame;
  return frame;
}

// In the image's own coordinates, whatever its decoded picture's reduction.
Layout LayoutFor(const ImportRequest& request, const DecodedImage& image, ImportResult& result) {
  const auto width = static_cast<int>(image.source_width);
  const auto height = static_cast<int>(image.source_height);
  if (!request.corners) {
    // kGiven without corners has nothing to lay out on, so it takes the whole image without a
    // search.
    if (request.corner_source == CornerSource::kWhole ||
        request.corner_source == CornerSource::kGiven) {
      return LayoutWhole(width, height);
    }
    const std::optional<Quad> frame = FoundFrame(request, image, result);
    if (!frame) return LayoutWhole(width, height);
    return LayoutOnCorners(*frame, width, height);
  }
  const auto& c = *request.corners;
  const Quad corners = {Point{c[0], c[1]}, Point{c[2], c[3]}, Point{c[4], c[5]}, Point{c[6], c[7]}};
  return LayoutOnCorners(corners, width, height);
}

// From a picture point to the decoded picture's, through the image's coordinates.
Homography PictureToDecoded(const Layout& layout, const DecodedImage& image) {
  // With no reduction and no shift the second step would change nothing.
  if (image.factor == 1 && image.origin_x == 0 && image.origin_y == 0) {
    return layout.picture_to_source;
  }
  // Decoded = (source - origin) / factor, written as a scale and a move: with factor 4 and origin
  // -2, source 10 gives 10 * 0.25 + 0.5 = 3.
  const double scale = 1.0 / image.factor;
  return layout.picture_to_source.Then(
      Homography::ScaleMove(scale, {-static_cast<double>(image.origin_x) * scale,
                                    -static_cast<double>(image.origin_y) * scale}));
}

DecodedImage DecodeRequested(const ImportRequest& request) {
  Tell(request, "reading");
  const ImageFile file = ReadImageFile(request.image);
  Tell(request, "decoding");
  return DecodeImage(file.bytes(), {request.page, request.page_dpi});
}

// The file's bytes for the picture, and where the corners landed; throws ImportFailure.
std::vector<uint8_t> MakePicture(const ImportRequest& request, const DecodedImage& image,
                                 ImportResult& result) {
  // The layout comes first, so refused corners or a missing frame end the import before the
  // resampling.
  const Layout layout = LayoutFor(request, image, result);
  result.corners = layout.corners;
  Tell(request, "resampling");
  // Resample fills this and EvenOutLight reads it, so the two must run in this order on the same
  // pixels.
  std::vector<bool> blank;
  std::vector<uint8_t> rgb = Resample(image, PictureToDecoded(layout, image), &blank);
  Tell(request, "reducing the colours");
  EvenOutLight(rgb, blank);
  // Any colour count other than 2 takes the sixteen-colour way.
  const ColouredPicture picture = request.colours == kTwoColours
                                      ? ThresholdTwo(rgb, request.dither)
                                      : QuantiseSixteen(rgb, request.dither);
  Tell(request, "writing");
  // The test must match the one above: ThresholdTwo gives colour numbers 0 and 1, which fit in one
  // plane, while numbers up to 15 need four.
  return EncodePicture(picture.colours, picture.palette, request.colours == kTwoColours ? 1 : 4);
}

// The import of the image `decode` gives.
template <typename Decode>
ImportResult Import(const ImportRequest& request, Decode decode) {
  ImportResult result;
  const std::string output = DosBaseName(request.output);
  // Checked before decoding, so a bad name costs no work. The typed text decides whether a name
  // was asked for; an empty one means the name is derived below.
  if (!request.output.empty() && !IsPictureBaseName(output)) {
    result.status = ImportStatus::kBadName;
    result.reason = "--output wants 1 to 8 characters DOS allows in a file name, not \"" +
                    request.output + "\"";
    return result;
  }
  std::vector<uint8_t> bytes;
  try {
    // decode() is called inside the try, so its failures become a result too. An image it returns
    // by value lives until MakePicture is done.
    bytes = MakePicture(request, decode(), result);
  } catch (const ImportFailure& failure) {
    result.status = ImportStatus::kUnusable;
    result.reason = failure.what();
    return result;
  } catch (const std::bad_alloc&) {
    result.status = ImportStatus::kUnusable;
    result.reason = "not enough memory to decode it";
    return result;
  }
  // A derived name stays open here: the result carries just the base of the series, and its name
  // remains empty.
  if (output.empty()) {
    result.series_base = DerivedBaseName(request.image);
  } else {
    result.name = output + kExtension;
  }
  // Without a drive the bytes go to the caller and the picture field keeps its default.
  if (request.drive == nullptr) {
    result.bytes = std::move(bytes);
    result.status = ImportStatus::kReady;
    return result;
  }
  const int error_number = request.drive->Prepare(bytes, result.picture);
  if (error_number != 0) {
    // The message needs a full name, so for a derived one the drive is asked which name of the
    // series is free.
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

}  // namespace

ImportResult ImportImage(const ImportRequest& request) {
  return Import(request, [&] { return DecodeRequested(request); });
}

ImportResult ImportDecoded(const ImportRequest& request, const DecodedImage& image) {
  // The return type is spelt out because a plain lambda would return by value and copy the whole
  // decoded picture.
  return Import(request, [&]() -> const DecodedImage& { return image; });
}

// Shares the layout and resampling with the import for given corners, but leaves out the evening
// of the light as well as the colour reduction.
std::vector<uint8_t> StraightenedPicture(const DecodedImage& image,
                                         const std::array<double, 8>& c) {
  const Quad corners = {Point{c[0], c[1]}, Point{c[2], c[3]}, Point{c[4], c[5]}, Point{c[6], c[7]}};
  const Layout layout = LayoutOnCorners(corners, static_cast<int>(image.source_width),
                                        static_cast<int>(image.source_height));
  return Resample(image, PictureToDecoded(layout, image));
}

namespace {

// Decodes with `decode` and looks for the frame the import would use.
template <typename Decode>
OpenedImage Open(const ImportRequest& request, Decode decode) {
  OpenedImage opened;
  try {
    // Stored before the search, so a failed search still leaves the decoded image in the answer,
    // with ok false.
    opened.image = decode();
    ImportResult found;
    // With corners given or the whole image wanted no search runs, and frame, chart and charts
    // keep their empty values.
    if (request.corner_source != CornerSource::kWhole && !request.corners) {
      opened.frame = FoundFrame(request, opened.image, found);
    }
    opened.chart = found.chart;
    opened.charts = found.charts;
  } catch (const ImportFailure& failure) {
    opened.reason = failure.what();
    return opened;
  } catch (const std::bad_alloc&) {
    opened.reason = "not enough memory to decode it";
    return opened;
  }
  opened.ok = true;
  return opened;
}

}  // namespace

OpenedImage OpenImage(const ImportRequest& request) {
  return Open(request, [&] { return DecodeRequested(request); });
}

OpenedImage OpenDecoded(const ImportRequest& request, DecodedImage image) {
  // Moves the parameter's pixels out instead of copying them, so this callable may run just once;
  // Open calls it once.
  return Open(request, [&] { return std::move(image); });
}

}  // namespace image_import
