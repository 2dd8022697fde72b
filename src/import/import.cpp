/*
 * Turns an image file into a picture file in the request's folder. The output name is checked
 * first; then the image is read, decoded, laid out, resampled, reduced to 2 or 16 colours and
 * encoded in memory, and the file is written last. ImportFailure and exhausted memory up to the
 * encoding, and failed writes after it, all end as a status and a reason in the ImportResult.
 */
#include "import/import.h"

#include "hw/dos_names.h"
#include "import/output_name.h"
#include "import/quantise.h"
#include "import/read_image.h"
#include "import/resample.h"
#include "import/safe_write.h"

namespace import {
namespace {

constexpr int kTwoColours = 2;
// How often a derived name is looked for again when other imports keep taking it first.
constexpr int kNameAttempts = 100;

void Tell(const ImportRequest& request, const char* stage) {
  if (request.progress) request.progress(stage);
}

Layout LayoutFor(const ImportRequest& request, const DecodedImage& image) {
  if (!request.corners) return LayoutWhole(image.width, image.height);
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
  const Layout layout = LayoutFor(request, image);
  // Stored before the later steps, so the corners stay in the result even when one of those
  // throws.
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

// The write under the name asked for or, for a derived name, under the next free one: another
// import may take a name between the look at the folder and the write.
WriteResult WriteUnderFreeName(const ImportRequest& request, const std::string& output,
                               std::span<const uint8_t> bytes, std::string& name,
                               std::string& error) {
  // A name that was asked for gets one try: request.force decides about an existing file, and no
  // other name is substituted.
  if (!output.empty()) {
    name = output + ".PCX";
    return WriteFileSafely(HostPathOf(request.folder, name), bytes, request.force, error);
  }
  const std::string base = DerivedBaseName(request.image);
  for (int attempt = 0;; ++attempt) {
    name = UniquePictureName(request.folder, base);
    // Passes false even when the request says force: kExists is the signal to look for another
    // name, not to replace a file.
    const WriteResult written =
        WriteFileSafely(HostPathOf(request.folder, name), bytes, false, error);
    // Other results end the loop at once. As attempt starts at 0, a kExists is handed back after
    // the 101st write.
    if (written != WriteResult::kExists || attempt == kNameAttempts) return written;
  }
}

}  // namespace

ImportResult ImportImage(const ImportRequest& request) {
  ImportResult result;
  const std::string output = DosBaseName(request.output);
  // Tests the raw request for emptiness, since leaving the name out is valid and leads to a
  // derived one. A bad name ends here, before the image is read.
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
    // Not an ImportFailure, so it needs its own handler; a picture within the pixel limit can
    // still be too big for memory.
    result.status = ImportStatus::kUnusable;
    result.reason = "not enough memory to decode it";
    return result;
  }
  std::string name, error;
  const WriteResult written = WriteUnderFreeName(request, output, bytes, name, error);
  // WriteUnderFreeName() sets name before each of its returns, so the messages below can use it
  // after a failure too.
  const std::string shown = hw::dos::HostNameOf(name);
  switch (written) {
    case WriteResult::kWritten:
      result.status = ImportStatus::kWritten;
      result.dos_name = shown;
      break;
    case WriteResult::kExists:
      result.status = ImportStatus::kNotWritten;
      result.reason = shown + " exists; --force replaces it";
      break;
    case WriteResult::kFailed:
      result.status = ImportStatus::kNotWritten;
      result.reason = "cannot write " + shown + ": " + error;
      break;
  }
  return result;
}

}  // namespace import
