/*
 * Turns an image file, or pixels the page decoded, into a new picture in the folder, with the
 * corner view in between. OpenFile and OpenPixels both end in Open, which fills `view_` and sends
 * the image to the page. Service, called again and again, then passes the page's input to the
 * view, sends back the handles and a delayed preview, and on acceptance runs Import and closes the
 * view. `image_` and `name_` belong to the open view, and page pixels wait in their queue until it
 * is closed.
 */
#include "web/page_import.h"

#include <emscripten.h>

#include <cstring>
#include <filesystem>

#include "hw/dos_names.h"
#include "import/read_image.h"
#include "import/reduce.h"
#include "web/page_bridge.h"

namespace web {
namespace {

constexpr int kCanvasW = 640, kCanvasH = 480;
// Room around the image for the handles at its edges.
constexpr double kMargin = 16;
constexpr const char* kExtension = ".PCX";
// The preview is made again this long after the last one at most while the handles move.
constexpr double kPreviewMs = 150;
// As many tries at a free name as the native import makes when names are taken under it.
constexpr int kNameAttempts = 100;

// The length is compared first, so a file shorter than `magic` is refused without reading past its
// end.
bool StartsWith(std::span<const uint8_t> file, std::string_view magic) {
  return file.size() >= magic.size() && std::memcmp(file.data(), magic.data(), magic.size()) == 0;
}

// Low byte first: 0x80 0x02 gives 0x0280 = 640. The caller has to make sure that `at` + 1 lies
// within the file.
unsigned Le16(std::span<const uint8_t> file, size_t at) {
  return file[at] | unsigned{file[at + 1]} << 8;
}

// A PCX file has a single byte of magic, so further header fields are checked against the values
// they can take. The 128 bytes demanded here also cover the size fields OpensTheView reads next.
bool LooksLikePcx(std::span<const uint8_t> file) {
  return file.size() >= 128 && file[0] == 0x0A && file[1] <= 5 && file[2] <= 1 &&
         (file[3] == 1 || file[3] == 2 || file[3] == 4 || file[3] == 8);
}

// The corners keep their order; without a frame the view gets none and places its handles itself.
std::optional<front::CornerHandles> HandlesOf(const std::optional<image_import::Quad>& frame) {
  if (!frame) return std::nullopt;
  front::CornerHandles handles;
  for (size_t i = 0; i < 4; ++i) handles[i] = {(*frame)[i].x, (*frame)[i].y};
  return handles;
}

// The request holds a pointer to `drive`, which must outlive it.
image_import::ImportRequest RequestFor(hw::DosDrive& drive, const std::string& name) {
  image_import::ImportRequest request;
  // Only its name counts: the picture's name is derived from it, as the native import does.
  request.image = std::filesystem::path(name).filename();
  request.drive = &drive;
  return request;
}

// The page's pixels as the import's readers hand a picture on: a large one reduced.
image_import::DecodedImage DecodedOf(PagePixels& pixels) {
  // At factor 1 the pixels are moved, not copied, and `pixels.rgb` is spent afterwards; the name
  // stays usable, and Service still needs it.
  const int factor = image_import::ReductionFactor(pixels.width, pixels.height);
  if (factor == 1) {
    image_import::DecodedImage image;
    image.width = pixels.width;
    image.height = pixels.height;
    image.rgb = std::move(pixels.rgb);
    image.source_width = pixels.width;
    image.source_height = pixels.height;
    return image;
  }
  image_import::Reducer reducer(pixels.width, pixels.height, factor);
  const size_t row = static_cast<size_t>(pixels.width) * 3;
  for (int y = 0; y < pixels.height; ++y) reducer.AddRow(y, pixels.rgb.data() + y * row);
  return reducer.Finish();
}

// "BM" alone begins many a text; a BMP's info header has one of a few sizes.
bool LooksLikeBmp(std::span<const uint8_t> file) {
  if (file.size() < 18 || !StartsWith(file, "BM")) return false;
  // The header's size is a 32-bit number at bytes 14 to 17, hence the demand for 18 bytes: 28 00
  // 00 00 in hexadecimal gives 40.
  const unsigned size = Le16(file, 14) | Le16(file, 16) << 16;
  return size == 12 || size == 40 || size == 52 || size == 56 || size == 64 || size == 108 ||
         size == 124;
}

}  // namespace

// Decides by content, not by the file's name. A PCX of exactly 640 x 480 is answered with false,
// so it goes into the folder as it is.
bool OpensTheView(std::span<const uint8_t> file) {
  if (StartsWith(file, "\x89PNG\r\n\x1a\n") || LooksLikeBmp(file) || StartsWith(file, "GIF87a") ||
      StartsWith(file, "GIF89a")) {
    return true;
  }
  if (!LooksLikePcx(file)) return false;
  // The header holds the first and last column, both inclusive: 0 and 639 give 640. If the last
  // lies before the first, the unsigned result cannot be 640, and the file goes to the view.
  const unsigned width = Le16(file, 8) - Le16(file, 4) + 1;
  const unsigned height = Le16(file, 10) - Le16(file, 6) + 1;
  return width != kCanvasW || height != kCanvasH;
}

// Either failure leaves its text in `opened.reason`, which Open shows. Catching bad_alloc here
// lets the program go on after an image too large for the memory.
void PageImport::OpenFile(std::span<const uint8_t> file, const std::string& name) {
  image_import::OpenedImage opened;
  try {
    opened =
        image_import::OpenDecoded(RequestFor(drive_, name), image_import::DecodeImage(file, {}));
  } catch (const image_import::ImportFailure& failure) {
    opened.reason = failure.what();
  } catch (const std::bad_alloc&) {
    opened.reason = "not enough memory to decode it";
  }
  Open(std::move(opened), name);
}

void PageImport::OpenPixels(image_import::DecodedImage image, const std::string& name) {
  Open(image_import::OpenDecoded(RequestFor(drive_, name), std::move(image)), name);
}

void PageImport::Open(image_import::OpenedImage opened, const std::string& name) {
  // Returning before `view_` is set is how Service learns that nothing was opened.
  if (!opened.ok) {
    ShowNotice("unusable", name, opened.reason);
    return;
  }
  image_ = std::move(opened.image);
  name_ = name;
  // The view works in pixels of the source image, not of the reduced one, so handles and chosen
  // corners do not depend on the reduction.
  view_.emplace(static_cast<double>(image_.source_width), static_cast<double>(image_.source_height),
                HandlesOf(opened.frame));
  std::vector<uint8_t> rgba(static_cast<size_t>(image_.width) * image_.height * 4);
  // The canvas wants four bytes a pixel: the three colours are copied and the alpha is set opaque.
  for (size_t i = 0, n = rgba.size() / 4; i < n; ++i) {
    std::memcpy(&rgba[i * 4], &image_.rgb[i * 3], 3);
    rgba[i * 4 + 3] = 0xFF;
  }
  ShowViewImage({rgba.data(), image_.width, image_.height, image_.factor,
                 static_cast<double>(image_.origin_x), static_cast<double>(image_.origin_y),
                 static_cast<double>(image_.source_width),
                 static_cast<double>(image_.source_height)});
  ShowState();
}

// The room left is 608 x 448 at (16, 16). Drawing and pointer input both use this fit, so a handle
// is grabbed where it is shown.
front::ViewFit PageImport::FitOf(const front::CornerView& view) {
  return front::ViewFit::Into(view.width(), view.height(), kMargin, kMargin, kCanvasW - 2 * kMargin,
                              kCanvasH - 2 * kMargin);
}

// Needs an open view. The preview is just marked as due, because straightening at each move would
// hold up the dragging.
void PageImport::ShowState() {
  const front::ViewFit fit = FitOf(*view_);
  const double numbers[3] = {fit.scale, fit.x, fit.y};
  double handles[8];
  for (size_t i = 0; i < 4; ++i) {
    handles[2 * i] = view_->handles()[i].x;
    handles[2 * i + 1] = view_->handles()[i].y;
  }
  ShowViewState(numbers, handles, view_->active());
  preview_due_ = true;
}

void PageImport::ShowPreview() {
  // Cleared before the attempt, so corners that are refused are not tried again until something
  // changes.
  preview_due_ = false;
  preview_ms_ = emscripten_get_now();
  std::array<double, 8> corners{};
  for (size_t i = 0; i < 4; ++i) {
    corners[2 * i] = view_->handles()[i].x;
    corners[2 * i + 1] = view_->handles()[i].y;
  }
  std::vector<uint8_t> rgb;
  try {
    rgb = image_import::StraightenedPicture(image_, corners);
  } catch (const image_import::ImportFailure&) {
    ShowViewPreview(nullptr);
    return;
  }
  std::vector<uint8_t> rgba(rgb.size() / 3 * 4);
  for (size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
    std::memcpy(&rgba[i * 4], &rgb[i * 3], 3);
    rgba[i * 4 + 3] = 0xFF;
  }
  ShowViewPreview(rgba.data());
}

namespace {

// Names must match those the page sends; Service ignores a key without a match.
std::optional<front::CornerView::Key> ViewKey(const std::string& name) {
  using Key = front::CornerView::Key;
  if (name == "Enter") return Key::kEnter;
  if (name == "Esc") return Key::kEscape;
  if (name == "Tab") return Key::kTab;
  if (name == "Left") return Key::kLeft;
  if (name == "Right") return Key::kRight;
  if (name == "Up") return Key::kUp;
  if (name == "Down") return Key::kDown;
  return std::nullopt;
}

}  // namespace

void PageImport::Service() {
  if (!view_) {
    PagePixels pixels;
    if (!TakePagePixels(pixels)) return;
    image_import::DecodedImage image;
    try {
      // Checked before any reduction. The entry has already left the queue, so a refused image is
      // reported once.
      image_import::CheckDimensions(pixels.width, pixels.height);
      image = DecodedOf(pixels);
    } catch (const image_import::ImportFailure& failure) {
      ShowNotice("unusable", pixels.name, failure.what());
      return;
    }
    OpenPixels(std::move(image), pixels.name);
    if (!view_) return;
  }
  ViewEvent event;
  bool changed = false;
  // Stops as soon as the view is accepted or left, so later input cannot alter the decision; Close
  // discards it.
  while (view_ && view_->outcome() == front::CornerView::Outcome::kOpen && TakeViewEvent(event)) {
    const front::ViewFit fit = FitOf(*view_);
    switch (event.kind) {
      case ViewEvent::Kind::kKey:
        if (const auto key = ViewKey(event.key)) view_->Press(*key, event.shift);
        break;
      case ViewEvent::Kind::kDown:
        view_->PointerDown(event.x, event.y, fit);
        break;
      case ViewEvent::Kind::kMove:
        view_->PointerMove(event.x, event.y, fit);
        break;
      case ViewEvent::Kind::kUp:
        view_->PointerUp();
        break;
    }
    changed = true;
  }
  if (!changed) {
    // A preview is made in a call that brought no input, at least 150 ms after the last one. With
    // the last at 1000 ms and a handle moved at 1050, it comes in the first such call from 1150
    // on.
    if (view_ && preview_due_ && emscripten_get_now() - preview_ms_ >= kPreviewMs) ShowPreview();
    return;
  }
  switch (view_->outcome()) {
    case front::CornerView::Outcome::kOpen:
      ShowState();
      break;
    case front::CornerView::Outcome::kAccepted:
      // True means that the view is finished, not that a picture was written: a failed write
      // closes it too.
      if (Import()) {
        Close();
      } else {
        // Corners the import refuses: the view stays, to place them anew.
        view_->Reopen();
        ShowState();
      }
      break;
    case front::CornerView::Outcome::kLeft:
      Close();
      break;
  }
}

void PageImport::Close() {
  view_.reset();
  image_ = {};
  // Input queued behind Enter or Esc was meant for the view.
  ViewEvent event;
  while (TakeViewEvent(event)) {
  }
  CloseView();
}

// Answers false just for kUnusable, which keeps the view open for other corners. Every other end,
// failed writes included, answers true after a notice.
bool PageImport::Import() {
  image_import::ImportRequest request = RequestFor(drive_, name_);
  request.corners = view_->ChosenCorners();
  // Without chosen corners the request keeps its default source.
  if (request.corners) request.corner_source = image_import::CornerSource::kGiven;
  image_import::ImportResult result = image_import::ImportDecoded(request, image_);
  if (result.status != image_import::ImportStatus::kReady) {
    ShowNotice("unusable", name_, result.reason);
    return result.status != image_import::ImportStatus::kUnusable;
  }
  const std::string first = result.series_base + kExtension;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    // Asked anew at each attempt, since kNew does not replace a file and the name may have been
    // taken between this call and Commit.
    const std::string name = drive_.FreeName(result.series_base, kExtension);
    int error_number = 0;
    switch (drive_.Commit(result.picture, name, hw::Placement::kNew, error_number)) {
      case hw::PutOutcome::kPut:
        // Kept until TakeImported fetches it.
        imported_ = name;
        // A name other than the first of the series is reported together with the one it would
        // have had.
        if (name == first) {
          ShowNotice("imported", name_, hw::dos::HostNameOf(name));
        } else {
          ShowNotice("importedRenamed", hw::dos::HostNameOf(name), hw::dos::HostNameOf(first));
        }
        return true;
      case hw::PutOutcome::kFailed:
        ShowNotice("notWritten", hw::dos::HostNameOf(name), std::strerror(error_number));
        return true;
      case hw::PutOutcome::kNameTaken:
      case hw::PutOutcome::kNotAFile:
        break;
    }
  }
  ShowNotice("notWritten", hw::dos::HostNameOf(first), "no free name");
  return true;
}

std::optional<std::string> PageImport::TakeImported() {
  std::optional<std::string> name = std::move(imported_);
  // Moving from an optional leaves it engaged; without the reset the next call would report an
  // import again.
  imported_.reset();
  return name;
}

}  // namespace web
