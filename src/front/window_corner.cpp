/*
 * Takes one image through opening, corner placement and import while the window's thread keeps
 * drawing. The constructor starts the opening in the background, and Poll, called again and again,
 * collects each finished job: it builds the CornerView and the fitted base picture, then later
 * puts the imported picture into the folder or returns to the view with a reason. Key and the
 * pointer methods feed the CornerView, and an accepted view makes Key start the import. Draw only
 * reads this state and clears changed_. The jobs never hold the WindowCorner itself: they own
 * copies, share the decoded image as const, and reach the drive through a DriveHold whose mutex
 * decides whether it may still be used.
 */
#include "front/window_corner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "front/window_drop.h"
#include "front/window_panel.h"
#include "hw/cp437.h"
#include "hw/font.h"

namespace front {

// Held through a shared pointer to const, so the window's thread can draw from the decoded pixels
// while the import job reads them without a lock. It lives until the last holder lets go, which
// may be a job that outlasts the WindowCorner.
struct WindowCorner::Opened {
  image_import::OpenedImage image;
};

namespace {

constexpr int kViewW = 640, kViewH = 480;
// kGlyphH is also the number of bytes per glyph in the font, one byte a row, so Text's indexing
// depends on it as well as the layout.
constexpr int kGlyphW = 8, kGlyphH = 16;
// Colours are 0xRRGGBB, the same packing Magnify and Preview make from the image's three bytes.
constexpr uint32_t kBackground = 0x202020, kWhite = 0xFFFFFF, kYellow = 0xFFFF55;
constexpr uint32_t kCyan = 0x55FFFF, kRed = 0xFF5555, kBlack = 0x000000, kBlue = 0x0000AA;
constexpr uint32_t kOutside = 0x555555;
// How long a picture waits for another import that holds the folder's names, as a drop's does.
constexpr auto kPutWait = std::chrono::seconds(2);
// The small magnifier in the view while the panel is off: its pixels' size on the view.
constexpr int kInsetMagnification = 3;
constexpr int kInsetMargin = 8;
// Indexed by the active handle, so the order must stay that of CornerHandles: clockwise from the
// top left. Preview's weights and the inset's placement count on the same order.
constexpr const char* kCornerNames[] = {"top left", "top right", "bottom right", "bottom left"};

// Clips every single pixel, which lets the shapes below hang over any edge of the frame. The sign
// test has to come before the casts to size_t, where a negative coordinate would turn into a huge
// index.
void Put(hw::Frame& frame, int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
  frame.rgb[static_cast<size_t>(y) * static_cast<size_t>(frame.width) + static_cast<size_t>(x)] =
      colour;
}

void Fill(hw::Frame& frame, int x, int y, int w, int h, uint32_t colour) {
  for (int row = y; row < y + h; ++row) {
    for (int column = x; column < x + w; ++column) Put(frame, column, row, colour);
  }
}

// The border lies inside the w x h area. Callers that want it around a picture pass a position one
// less and a size two more, as Magnify and Preview do.
void Outline(hw::Frame& frame, int x, int y, int w, int h, uint32_t colour) {
  Fill(frame, x, y, w, 1, colour);
  Fill(frame, x, y + h - 1, w, 1, colour);
  Fill(frame, x, y, 1, h, colour);
  Fill(frame, x + w - 1, y, 1, h, colour);
}

// The step count is the longer side rounded up, so neighbouring points are at most one pixel apart
// on either axis and the line has no gaps. From (0,0) to (4,2) it takes 4 steps and sets (0,0),
// (1,0), (2,1), (3,1), (4,2).
void Line(hw::Frame& frame, double x0, double y0, double x1, double y1, uint32_t colour) {
  const int steps = static_cast<int>(std::ceil(std::max(std::abs(x1 - x0), std::abs(y1 - y0))));
  for (int i = 0; i <= steps; ++i) {
    // When both ends coincide there are no steps; t is then 0 instead of 0/0, and a single dot is
    // drawn.
    const double t = steps == 0 ? 0 : static_cast<double>(i) / steps;
    Put(frame, static_cast<int>(std::floor(x0 + (x1 - x0) * t)),
        static_cast<int>(std::floor(y0 + (y1 - y0) * t)), colour);
  }
}

// Text in code page 437, cut at the frame's edge.
void Text(hw::Frame& frame, int x, int y, std::string_view cp437, uint32_t colour) {
  for (const char c : cp437) {
    if (x + kGlyphW > frame.width) break;
    // The cast to unsigned matters where char is signed: the upper half of the code page would
    // otherwise index before the table. 'A' is 65, so its glyph starts at byte 1040.
    const uint8_t* glyph = hw::kFont8x16.data() + static_cast<uint8_t>(c) * kGlyphH;
    for (int row = 0; row < kGlyphH; ++row) {
      for (int bit = 0; bit < kGlyphW; ++bit) {
        // The highest bit of a font row is its leftmost pixel. Unset bits are left alone, so text
        // keeps the background it is drawn on.
        if ((glyph[row] & (0x80 >> bit)) != 0) Put(frame, x + bit, y + row, colour);
      }
    }
    x += kGlyphW;
  }
}

// Lines of at most `columns` characters, broken at blanks where one is near.
std::vector<std::string> Wrapped(std::string_view text, size_t columns) {
  // Counts bytes as characters, so the text must already be in code page 437. `columns` must be at
  // least 1, or a cut of 0 would never shorten the text and the loop would not end.
  std::vector<std::string> lines;
  while (!text.empty()) {
    size_t cut = std::min(text.size(), columns);
    if (cut < text.size()) {
      // The search includes position `cut` itself, so a word that exactly fills the line stays
      // whole: "Not imported here" at 12 columns gives "Not imported" and "here". A blank in the
      // first half is ignored to avoid very short lines: at 10 columns the only one in reach is at
      // 3, so the word is split into "Not import" and "ed here".
      const size_t blank = text.rfind(' ', cut);
      if (blank != std::string_view::npos && blank > columns / 2) cut = blank;
    }
    lines.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  }
  return lines;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// Gives nothing for a key the view has no use for; Key then returns before it marks the drawing
// changed.
std::optional<CornerView::Key> ViewKey(WindowKey key) {
  switch (key) {
    case WindowKey::kTab:
      return CornerView::Key::kTab;
    case WindowKey::kLeft:
      return CornerView::Key::kLeft;
    case WindowKey::kRight:
      return CornerView::Key::kRight;
    case WindowKey::kUp:
      return CornerView::Key::kUp;
    case WindowKey::kDown:
      return CornerView::Key::kDown;
    case WindowKey::kEnter:
      return CornerView::Key::kEnter;
    case WindowKey::kEsc:
      return CornerView::Key::kEscape;
    default:
      return std::nullopt;
  }
}

// The image's size in its own pixels, as the corners count them.
double SourceWidth(const image_import::DecodedImage& image) {
  // Falls back to the decoded size when no source size was given, so the handles still have a
  // range to move in.
  return static_cast<double>(image.source_width > 0 ? image.source_width : image.width);
}
double SourceHeight(const image_import::DecodedImage& image) {
  return static_cast<double>(image.source_height > 0 ? image.source_height : image.height);
}

// The decoded pixel that holds the image's point (x, y), as a fraction of decoded pixels.
double DecodedX(const image_import::DecodedImage& image, double x) {
  // Undoes the decoder's cut and reduction: with origin 100 and factor 2, the image's x of 107 is
  // 3.5, the middle of decoded pixel 3. The result may lie outside the decoded pixels, so callers
  // test the bounds before they read.
  return (x - static_cast<double>(image.origin_x)) / image.factor;
}
double DecodedY(const image_import::DecodedImage& image, double y) {
  return (y - static_cast<double>(image.origin_y)) / image.factor;
}

// `pixels` x `pixels` decoded pixels around the image's point `at`, each `size` x `size`, at
// (x, y) of `frame`, with a cross through the point itself.
void Magnify(const image_import::DecodedImage& image, ImagePoint at, hw::Frame& frame, int x, int y,
             int pixels, int size) {
  const double cx = DecodedX(image, at.x), cy = DecodedY(image, at.y);
  // Rounding down before the subtraction keeps the grid on whole decoded pixels, with the point
  // inside the middle block when `pixels` is odd. For cx 20.25 and 9 pixels the grid starts at 16.
  const int first_x = static_cast<int>(std::floor(cx)) - pixels / 2;
  const int first_y = static_cast<int>(std::floor(cy)) - pixels / 2;
  for (int row = 0; row < pixels; ++row) {
    const int sy = first_y + row;
    for (int column = 0; column < pixels; ++column) {
      const int sx = first_x + column;
      uint32_t colour = kOutside;
      // Blocks beyond the image become grey instead of reading outside the pixel rows, so a handle
      // at or past the edge can still be magnified.
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height) {
        const uint8_t* p = image.Row(sy) + static_cast<size_t>(sx) * 3;
        colour = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      }
      Fill(frame, x + column * size, y + row * size, size, size, colour);
    }
  }
  const int span = pixels * size;
  // The fraction within the pixel is kept, so the cross shows movements smaller than a pixel. With
  // cx 20.25, first_x 16 and size 3 it stands at 12, and at cx 20.75 it would be at 14.
  const int px = x + static_cast<int>(std::floor((cx - first_x) * size));
  const int py = y + static_cast<int>(std::floor((cy - first_y) * size));
  Fill(frame, x, py, span, 1, kRed);
  Fill(frame, px, y, 1, span, kRed);
  Outline(frame, x - 1, y - 1, span + 2, span + 2, kWhite);
}

// The plot area as the handles enclose it, straightened into `w` x `h` pixels at (x, y) of
// `frame`: a preview of what Enter gives (between the handles the import maps by perspective,
// which the preview follows closely enough to show a handle placed wrong).
void Preview(const image_import::DecodedImage& image, const CornerHandles& handles,
             hw::Frame& frame, int x, int y, int w, int h) {
  for (int row = 0; row < h; ++row) {
    // Samples at the middle of each preview pixel, so u and v stay strictly between 0 and 1.
    const double v = (row + 0.5) / h;
    for (int column = 0; column < w; ++column) {
      const double u = (column + 0.5) / w;
      // A bilinear mix of the four handles, whose weights add up to 1. For handles (0,0), (100,0),
      // (100,50), (0,50), u = 0.25 and v = 0.5 give the point (25, 25).
      const double ix = (1 - u) * (1 - v) * handles[0].x + u * (1 - v) * handles[1].x +
                        u * v * handles[2].x + (1 - u) * v * handles[3].x;
      const double iy = (1 - u) * (1 - v) * handles[0].y + u * (1 - v) * handles[1].y +
                        u * v * handles[2].y + (1 - u) * v * handles[3].y;
      const int sx = static_cast<int>(std::floor(DecodedX(image, ix)));
      const int sy = static_cast<int>(std::floor(DecodedY(image, iy)));
      uint32_t colour = kOutside;
      if (sx >= 0 && sy >= 0 && sx < image.width && sy < image.height) {
        const uint8_t* p = image.Row(sy) + static_cast<size_t>(sx) * 3;
        colour = (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      }
      Put(frame, x + column, y + row, colour);
    }
  }
  Outline(frame, x - 1, y - 1, w + 2, h + 2, kWhite);
}

// Why work that threw failed, for its message; called while the exception is handled.
std::string FailureReason() {
  // Throwing again lets one function sort whatever exception is current; with none being handled,
  // a bare throw would end the program. bad_alloc comes first because the std::exception handler
  // would catch it too.
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "not enough memory";
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "it failed unexpectedly";
  }
}

}  // namespace

void DrawImportNotice(hw::Frame& panel, const std::string& utf8) {
  constexpr int kLeft = 4;
  // Converted before wrapping, so that one byte is one column. The panel must be at least 16
  // pixels wide to leave Wrapped a column.
  const auto lines =
      Wrapped(hw::Cp437(utf8), static_cast<size_t>((panel.width - 2 * kLeft) / kGlyphW));
  // Text beyond four lines is dropped. The band grows upward from the foot: two lines on a panel
  // 480 high start at 444, and black covers 440 to the bottom edge.
  const int rows = std::min(static_cast<int>(lines.size()), 4);
  const int top = panel.height - 4 - rows * kGlyphH;
  Fill(panel, 0, top - 4, panel.width, panel.height - top + 4, kBlack);
  Fill(panel, 0, top - 4, panel.width, 1, kYellow);
  for (int i = 0; i < rows; ++i) {
    Text(panel, kLeft, top + i * kGlyphH, lines[static_cast<size_t>(i)], kYellow);
  }
}

WindowCorner::WindowCorner(std::filesystem::path file, const ViewEntries& entries,
                           hw::DosDrive& drive)
    : file_(std::move(file)),
      entries_(entries),
      drive_(drive),
      hold_(std::make_shared<DriveHold>()) {
  hold_->drive = &drive;
  // Captures copies of the path and the entry, never `this`, because the destructor does not wait
  // for this job and it may finish after the object is gone.
  opening_.emplace([file = file_, open = entries_.open]() -> std::shared_ptr<const Opened> {
    auto opened = std::make_shared<Opened>();
    open(FolderRequest(file, {}), opened->image);
    return opened;
  });
}

WindowCorner::~WindowCorner() {
  // Only an opening that is still running is told to stop; an import is held off by the lock below
  // instead.
  if (opening_ && !opening_->done()) entries_.stop();
  // A preparation under way ends before the drive may go; none starts after this.
  const std::lock_guard lock(hold_->mutex);
  hold_->drive = nullptr;
}

std::optional<WindowCorner::End> WindowCorner::Poll(std::chrono::steady_clock::time_point now) {
  // Tested first, so that Esc wins even if the opening finished, or failed, between the key and
  // this call.
  if (left_) {
    End end;
    end.left = true;
    return end;
  }
  if (opening_ && opening_->done()) {
    try {
      opened_ = opening_->Take();
    } catch (...) {
      // An exception from the job is turned into an image that is not ok, so the check below
      // reports both kinds of failure and opened_ is not null once this block is done.
      auto failed = std::make_shared<Opened>();
      failed->image.reason = FailureReason();
      opened_ = std::move(failed);
    }
    // Dropping the finished job keeps this branch from running again at the next Poll.
    opening_.reset();
    changed_ = true;
    if (!opened_->image.ok) {
      End end;
      end.outcome.text = opened_->image.reason;
      return end;
    }
    const image_import::DecodedImage& image = opened_->image.image;
    // Stays empty when the opening reported no frame; otherwise its four points become the
    // handles' starting places.
    std::optional<CornerHandles> found;
    if (opened_->image.frame) {
      CornerHandles handles;
      for (size_t i = 0; i < handles.size(); ++i) {
        handles[i] = {(*opened_->image.frame)[i].x, (*opened_->image.frame)[i].y};
      }
      found = handles;
    }
    // The order counts: the fit needs the view's size, MakeBase needs both the view and the fit,
    // and the stage changes last, when keys and the pointer have something to act on.
    view_.emplace(SourceWidth(image), SourceHeight(image), found);
    fit_ = ViewFit::Into(view_->width(), view_->height(), 0, 0, kViewW, kViewH);
    MakeBase();
    stage_ = Stage::kView;
  }
  if (view_ && view_->outcome() == CornerView::Outcome::kLeft) {
    End end;
    end.left = true;
    return end;
  }
  if (importing_ && importing_->done()) {
    try {
      ready_.emplace(importing_->Take());
    } catch (...) {
      // As corners the import refuses: the view stays, and says why.
      Imported refused;
      refused.result.status = image_import::ImportStatus::kUnusable;
      refused.result.reason = FailureReason();
      ready_.emplace(std::move(refused));
    }
    importing_.reset();
    changed_ = true;
  }
  if (!ready_) return std::nullopt;
  image_import::ImportResult& result = ready_->result;
  // A picture that could not be prepared is marked as not written before PutImport sees it.
  // prepare_error is looked at only for a ready result, since the job prepares nothing else.
  if (result.status == image_import::ImportStatus::kReady && ready_->prepare_error != 0) {
    result.status = image_import::ImportStatus::kNotWritten;
    result.reason = PreparedFailure(result, drive_, ready_->prepare_error);
  }
  if (result.status == image_import::ImportStatus::kUnusable) {
    // Corners the import refuses: the view stays, to place them anew.
    message_ = result.reason;
    // `result` refers into ready_, so the reason has to be copied out before this reset.
    ready_.reset();
    view_->Reopen();
    stage_ = Stage::kView;
    changed_ = true;
    return std::nullopt;
  }
  if (!put_since_) put_since_ = now;
  // The clock starts at the first try and runs across calls. If that was at 10.0 s, every Poll
  // before 12.0 s tries without waiting and returns nothing while the folder is busy; the first
  // one from 12.0 s on passes the full kPutWait, and its answer ends the view, busy or not.
  const bool last_look = now - *put_since_ >= kPutWait;
  // The folder is looked at without waiting, so that the window goes on meanwhile.
  End end;
  end.outcome =
      PutImport(result, drive_, choice_, last_look ? kPutWait : std::chrono::milliseconds(0));
  if (end.outcome.busy && !last_look) return std::nullopt;
  // The import is finished whatever the outcome, and without this another Poll would put the
  // picture a second time.
  ready_.reset();
  return end;
}

void WindowCorner::Key(WindowKey key, bool shift) {
  // Esc leaves an image still being opened too: a page may render for a long while.
  if (stage_ == Stage::kOpening && key == WindowKey::kEsc) {
    left_ = true;
    changed_ = true;
    return;
  }
  if (stage_ != Stage::kView) return;
  const auto view_key = ViewKey(key);
  if (!view_key) return;
  view_->Press(*view_key, shift);
  changed_ = true;
  // StartImport changes the stage at once, so further keys and presses are ignored until the
  // import ends or is refused.
  if (view_->outcome() == CornerView::Outcome::kAccepted) StartImport();
}

void WindowCorner::Press(double x, double y) {
  if (stage_ != Stage::kView) return;
  if (view_->PointerDown(x, y, fit_)) changed_ = true;
}

void WindowCorner::Move(double x, double y) {
  if (stage_ != Stage::kView || !view_->dragging()) return;
  view_->PointerMove(x, y, fit_);
  changed_ = true;
}

void WindowCorner::Release() {
  // Not tied to the stage: Enter may start an import while a corner is being dragged, and the
  // button's release must still end that drag.
  if (view_) view_->PointerUp();
}

void WindowCorner::StartImport() {
  stage_ = Stage::kImporting;
  message_.clear();
  // Kept in the object as well as copied into the job, because PutImport needs the same corners
  // later on the window's thread.
  choice_ = CornerChoice{view_->ChosenCorners(), ImportOptions::Corners::kUnsaid};
  // Everything the job uses is owned by its captures, so the WindowCorner may be destroyed while
  // it runs. The drive is reached through `hold` alone.
  importing_.emplace([file = file_, choice = choice_, opened = opened_,
                      import_decoded = entries_.import_decoded, hold = hold_] {
    Imported imported;
    // No drive: the picture's bytes come back, and are prepared here unless the window went.
    import_decoded(FolderRequest(file, choice), opened->image.image, imported.result);
    if (imported.result.status != image_import::ImportStatus::kReady) return imported;
    // Held until the job returns, so the destructor waits for a preparation in progress. One that
    // asks for the lock after the destructor finds a null drive and gives up.
    const std::lock_guard lock(hold->mutex);
    // The preparation touches nothing of the drive that the program's own use of it changes.
    if (hold->drive == nullptr) {
      imported.abandoned = true;
    } else {
      imported.prepare_error = hold->drive->Prepare(imported.result.bytes, imported.result.picture);
    }
    // The bytes have served once Prepare returns; dropping them keeps a result that waits for the
    // folder from holding them in memory.
    imported.result.bytes = {};
    return imported;
  });
}

// The image scaled into the view: each view pixel the mean of the decoded pixels it covers.
void WindowCorner::MakeBase() {
  const image_import::DecodedImage& image = opened_->image.image;
  base_.width = kViewW;
  base_.height = kViewH;
  // Whatever the image does not reach keeps this colour.
  base_.rgb.assign(static_cast<size_t>(kViewW) * kViewH, kBackground);
  // Gives the half-open range of decoded pixels under one view pixel. With offset, origin 0 and
  // factor 1, view pixel 10 at scale 0.5 covers 20 up to 22; at scale 2, view pixel 11 covers 5.5
  // to 6, which widens to the whole pixel 5.
  const auto span = [&](int view, double offset, double image_origin, int decoded) {
    const double at = (view - offset) / fit_.scale;
    const double next = (view + 1 - offset) / fit_.scale;
    int first = static_cast<int>(std::floor((at - image_origin) / image.factor));
    int last = static_cast<int>(std::ceil((next - image_origin) / image.factor));
    first = std::clamp(first, 0, decoded);
    // Takes at least one pixel even when the view enlarges the image. At the far edge the clamp
    // can still leave the range empty.
    last = std::clamp(std::max(last, first + 1), 0, decoded);
    return std::make_pair(first, last);
  };
  const int left = std::max(0, static_cast<int>(std::floor(fit_.x)));
  const int right = std::min(kViewW, static_cast<int>(std::ceil(fit_.ViewX(view_->width()))));
  const int top = std::max(0, static_cast<int>(std::floor(fit_.y)));
  const int bottom = std::min(kViewH, static_cast<int>(std::ceil(fit_.ViewY(view_->height()))));
  for (int y = top; y < bottom; ++y) {
    const auto [y0, y1] = span(y, fit_.y, static_cast<double>(image.origin_y), image.height);
    for (int x = left; x < right; ++x) {
      const auto [x0, x1] = span(x, fit_.x, static_cast<double>(image.origin_x), image.width);
      // An empty range leaves the background and also keeps n from being 0 in the division below.
      if (x0 >= x1 || y0 >= y1) continue;
      // Large reductions sample a grid of at most 4x4 pixels: enough for a view.
      const int step_x = std::max(1, (x1 - x0) / 4), step_y = std::max(1, (y1 - y0) / 4);
      // n counts the samples really taken, as the step need not divide the range evenly: 10 pixels
      // have step 2 and give 5 samples.
      uint32_t r = 0, g = 0, b = 0, n = 0;
      for (int sy = y0; sy < y1; sy += step_y) {
        const uint8_t* row = image.Row(sy);
        for (int sx = x0; sx < x1; sx += step_x) {
          r += row[sx * 3];
          g += row[sx * 3 + 1];
          b += row[sx * 3 + 2];
          ++n;
        }
      }
      base_.rgb[static_cast<size_t>(y) * kViewW + static_cast<size_t>(x)] =
          ((r / n) << 16) | ((g / n) << 8) | (b / n);
    }
  }
}

void WindowCorner::Draw(hw::Frame& view, hw::Frame* panel) {
  // The flag is cleared here for view and panel together, so both have to be drawn in the same
  // call.
  changed_ = false;
  DrawView(view, panel == nullptr);
  if (panel != nullptr) DrawPanel(*panel);
}

void WindowCorner::DrawView(hw::Frame& view, bool inset) const {
  // Until the view exists there is no base picture and opened_ may be null, so only the file's
  // name is shown.
  if (!view_) {
    view.width = kViewW;
    view.height = kViewH;
    view.rgb.assign(static_cast<size_t>(kViewW) * kViewH, kBackground);
    const std::string line = "Opening " + hw::Cp437(file_.filename().string()) + " ...";
    Text(view, std::max(0, (kViewW - static_cast<int>(line.size()) * kGlyphW) / 2),
         (kViewH - kGlyphH) / 2, line, kWhite);
    return;
  }
  // The handles go on a fresh copy, so dragging one redraws them without scaling the image again
  // or leaving old marks behind.
  view = base_;
  const CornerHandles& handles = view_->handles();
  for (size_t i = 0; i < handles.size(); ++i) {
    const ImagePoint& a = handles[i];
    // The remainder joins the last handle back to the first and closes the outline.
    const ImagePoint& b = handles[(i + 1) % handles.size()];
    Line(view, fit_.ViewX(a.x), fit_.ViewY(a.y), fit_.ViewX(b.x), fit_.ViewY(b.y), kRed);
  }
  for (int i = 0; i < 4; ++i) {
    const ImagePoint& h = handles[static_cast<size_t>(i)];
    const int x = static_cast<int>(std::floor(fit_.ViewX(h.x)));
    const int y = static_cast<int>(std::floor(fit_.ViewY(h.y)));
    const bool active = i == view_->active();
    // The active handle is a 13-pixel square and the others are 9 pixels, each in a black square
    // two pixels wider that keeps it visible on light images.
    const int half = active ? 6 : 4;
    Outline(view, x - half - 1, y - half - 1, 2 * half + 3, 2 * half + 3, kBlack);
    Outline(view, x - half, y - half, 2 * half + 1, 2 * half + 1, active ? kYellow : kCyan);
    if (active) {
      Fill(view, x - half, y, 2 * half + 1, 1, kYellow);
      Fill(view, x, y - half, 1, 2 * half + 1, kYellow);
    }
  }
  if (inset) {
    // In the corner across from the active handle, so that it never hides it.
    const int size = kMagnifiedPixels * kInsetMagnification;
    const int active = view_->active();
    // For the top right handle, 1, `right` is false and `bottom` is true, which puts the inset at
    // the bottom left.
    const bool right = active == 0 || active == 3;
    const bool bottom = active == 0 || active == 1;
    const int x = right ? kViewW - kInsetMargin - size : kInsetMargin;
    const int y = bottom ? kViewH - kInsetMargin - size : kInsetMargin;
    Magnify(opened_->image.image, handles[static_cast<size_t>(active)], view, x, y,
            kMagnifiedPixels, kInsetMagnification);
  }
  std::string line;
  if (stage_ == Stage::kImporting) {
    line = "Importing ...";
  } else if (!message_.empty()) {
    line = "Not imported: " + hw::Cp437(message_);
  }
  if (!line.empty()) {
    const int y = inset && (view_->active() == 2 || view_->active() == 3) ? 4 : kViewH - 20;
    // 78 columns: the 80 that fit, less one at each side.
    const auto lines = Wrapped(line, kViewW / kGlyphW - 2);
    const int rows = static_cast<int>(lines.size());
    const int top = y == 4 ? 4 : kViewH - 4 - rows * kGlyphH;
    Fill(view, 0, top - 2, kViewW, rows * kGlyphH + 4, kBlack);
    for (int i = 0; i < rows; ++i) {
      Text(view, kGlyphW, top + i * kGlyphH, lines[static_cast<size_t>(i)],
           stage_ == Stage::kImporting ? kWhite : kRed);
    }
  }
}

void WindowCorner::DrawPanel(hw::Frame& panel) const {
  panel.width = kPanelWidth;
  panel.height = kPanelHeight;
  panel.rgb.assign(static_cast<size_t>(kPanelWidth) * kPanelHeight, kBlue);
  constexpr int kLeft = 4;
  constexpr size_t kColumns = (kPanelWidth - 2 * kLeft) / kGlyphW;
  // The running top of the next text line, first placed below the magnifier. `lines` moves it down
  // for each wrapped line, so a long name or reason pushes down what follows.
  int y = kMagnifierY + kMagnifiedPixels * kMagnification + 8;
  const auto lines = [&](const std::string& text, uint32_t colour) {
    for (const std::string& line : Wrapped(text, kColumns)) {
      Text(panel, kLeft, y, line, colour);
      y += kGlyphH;
    }
  };
  if (!view_) {
    lines("Opening", kYellow);
    lines(hw::Cp437(file_.filename().string()), kWhite);
    return;
  }
  const int active = view_->active();
  const ImagePoint& h = view_->handles()[static_cast<size_t>(active)];
  Magnify(opened_->image.image, h, panel, kMagnifierX, kMagnifierY, kMagnifiedPixels,
          kMagnification);
  lines(std::string("Corner ") + kCornerNames[active], kYellow);
  lines("x " + Number(h.x) + "  y " + Number(h.y), kWhite);
  y += 8;
  lines("Tab: next corner", kCyan);
  lines("Arrows: 1 pixel, Shift: 10", kCyan);
  lines("Drag a corner with the mouse", kCyan);
  lines("Enter: import  Esc: leave", kCyan);
  y += 8;
  if (stage_ == Stage::kImporting) {
    lines("Importing ...", kWhite);
  } else if (!message_.empty()) {
    lines("Not imported: " + hw::Cp437(message_), kRed);
  }
  // The straightened plot area at the panel's foot, where the text leaves room for it.
  constexpr int kPreviewW = 128, kPreviewH = 96;
  const int top = kPanelHeight - 6 - kPreviewH;
  // The label takes 16 pixels and a gap of 2 above the preview, so the text must end at least 18
  // pixels above `top`. A long reason for a refused import can therefore displace the preview.
  if (y <= top - kGlyphH - 2) {
    Text(panel, kLeft, top - kGlyphH - 2, "Straightened:", kCyan);
    Preview(opened_->image.image, view_->handles(), panel, (kPanelWidth - kPreviewW) / 2, top,
            kPreviewW, kPreviewH);
  }
}

std::string WindowCorner::Title() const {
  const std::string name = std::string(kWindowTitle) + " - " + file_.filename().string();
  switch (stage_) {
    case Stage::kOpening:
      return name + ": opening ...";
    case Stage::kImporting:
      return name + ": importing ...";
    case Stage::kView:
      break;
  }
  // The reason stays in the title while the corners are being moved, until StartImport clears it.
  // It goes in unconverted, since Cp437 is only for text drawn with the font.
  if (!message_.empty()) return name + " not imported: " + message_;
  return name + ": place the corners; Enter imports, Esc leaves";
}

}  // namespace front
