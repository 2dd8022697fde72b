#include "front/x11/picture.h"

#include <sys/ipc.h>
#include <sys/shm.h>

#include <string_view>

#include "front/x11/errors.h"
#include "front/x11/wrapped_image.h"

namespace front::x11 {
namespace {

// Shared memory reaches the server only on this machine: a display over a local socket.
bool IsLocal(std::string_view display_name) {
  const std::string_view host = display_name.substr(0, display_name.rfind(':'));
  return host.empty() || host == "unix" || host.starts_with('/');
}

bool Overlap(const WindowRect& a, const WindowRect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool SameRect(const WindowRect& a, const WindowRect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

WindowPicture::WindowPicture(Display* display, Window window, Visual* visual, int depth)
    : display_(display),
      window_(window),
      visual_(visual),
      depth_(depth),
      gc_(XCreateGC(display, window, 0, nullptr)),
      // A 32-bit visual has an alpha channel, which must be opaque.
      alpha_(depth == 32 ? 0xff000000u : 0u),
      shared_(XShmQueryExtension(display) == True && IsLocal(DisplayString(display))) {}

WindowPicture::~WindowPicture() {
  Free();
  XFreeGC(display_, gc_);
}

void WindowPicture::Free() {
  if (image_ == nullptr) return;
  if (shared_) {
    XShmDetach(display_, &shm_);
    shmdt(shm_.shmaddr);
  }
  FreeWrapped(image_);
  image_ = nullptr;
  plain_pixels_.clear();
}

bool WindowPicture::Make(WindowSize size) {
  Free();
  shown_.clear();
  // A server that cannot take shared memory from us gets the pixels sent, from then on.
  if (shared_ && !MakeShared(size)) shared_ = false;
  if (!shared_) MakePlain(size);
  if (image_ != nullptr && image_->bits_per_pixel != 32) Free();
  size_ = size;
  return image_ != nullptr;
}

bool WindowPicture::MakeShared(WindowSize size) {
  image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr,
                           &shm_, static_cast<unsigned>(size.w), static_cast<unsigned>(size.h));
  if (image_ == nullptr) return false;
  const size_t bytes = static_cast<size_t>(image_->bytes_per_line) * size.h;
  shm_.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
  void* address = shm_.shmid < 0 ? reinterpret_cast<void*>(-1) : shmat(shm_.shmid, nullptr, 0);
  bool attached = false;
  if (address != reinterpret_cast<void*>(-1)) {
    shm_.shmaddr = image_->data = static_cast<char*>(address);
    shm_.readOnly = False;
    const unsigned long errors = ProtocolErrors();
    attached = XShmAttach(display_, &shm_) == True;
    XSync(display_, False);
    attached = attached && ProtocolErrors() == errors;
  }
  // Marked for removal now, the segment goes when the server and we have let it go.
  if (shm_.shmid >= 0) shmctl(shm_.shmid, IPC_RMID, nullptr);
  if (attached) return true;
  if (address != reinterpret_cast<void*>(-1)) shmdt(address);
  FreeWrapped(image_);
  image_ = nullptr;
  return false;
}

void WindowPicture::MakePlain(WindowSize size) {
  plain_pixels_.assign(static_cast<size_t>(size.w) * size.h, 0);
  image_ = WrapPixels(display_, visual_, depth_, plain_pixels_.data(), size.w, size.h);
}

PixelBuffer WindowPicture::Buffer() const {
  return {reinterpret_cast<uint32_t*>(image_->data), image_->width, image_->height,
          image_->bytes_per_line / 4};
}

void WindowPicture::Put(const WindowRect& area) {
  const WindowRect clip = Clip(area, image_->width, image_->height);
  if (clip.w == 0) return;
  const auto w = static_cast<unsigned>(clip.w), h = static_cast<unsigned>(clip.h);
  if (shared_) {
    XShmPutImage(display_, window_, gc_, image_, clip.x, clip.y, clip.x, clip.y, w, h, False);
  } else {
    XPutImage(display_, window_, gc_, image_, clip.x, clip.y, clip.x, clip.y, w, h);
  }
}

void WindowPicture::Prepare(WindowSize size) {
  if (size.w > 0 && size.h > 0 && Make(size)) FillBlack({0, 0, size.w, size.h}, Buffer(), alpha_);
}

void WindowPicture::Present(const std::vector<WindowLayer>& layers, WindowSize size) {
  if (size.w <= 0 || size.h <= 0) return;
  const bool remade = image_ == nullptr || !(size == size_);
  if (remade && !Make(size)) return;
  const PixelBuffer buffer = Buffer();
  const WindowRect whole{0, 0, size.w, size.h};
  // A layer that moved, came or went leaves black behind: everything is drawn anew then.
  bool all = remade || layers.size() != shown_.size();
  for (size_t i = 0; !all && i < layers.size(); ++i) {
    all = !SameRect(layers[i].rect, shown_[i].rect);
  }
  std::vector<WindowRect> drawn;
  if (all) {
    FillBlack(whole, buffer, alpha_);
    drawn.push_back(whole);
  }
  std::vector<Shown> now;
  for (size_t i = 0; i < layers.size(); ++i) {
    const WindowLayer& layer = layers[i];
    const hw::Frame* frame = layer.frame;
    Shown shown{frame, frame != nullptr ? frame->width : 0, frame != nullptr ? frame->height : 0,
                layer.rect};
    bool anew = all || shown.frame != shown_[i].frame || shown.frame_w != shown_[i].frame_w ||
                shown.frame_h != shown_[i].frame_h;
    // A layer drawn anew below this one may have drawn over it.
    for (size_t d = 0; !anew && d < drawn.size(); ++d) anew = Overlap(drawn[d], layer.rect);
    now.push_back(shown);
    if (!anew && !layer.changed) continue;
    const bool has_picture = frame != nullptr && frame->width > 0 && frame->height > 0;
    // Only the rows that changed, where nothing else asks for the whole layer.
    const bool part =
        !anew && has_picture && (layer.changed_top > 0 || layer.changed_bottom < frame->height);
    WindowRect area = layer.rect;
    if (part) {
      const auto [first, last] =
          RowsShowing(*frame, layer.rect, layer.changed_top, layer.changed_bottom);
      area = {layer.rect.x, first, layer.rect.w, last - first};
    }
    if (has_picture) {
      ScaleInto(*frame, layer.rect, buffer, alpha_, area.y, area.y + area.h);
    } else {
      FillBlack(layer.rect, buffer, alpha_);
    }
    if (!all && area.h > 0) drawn.push_back(area);
  }
  shown_ = std::move(now);
  // Nothing new: the window lost its content and shows it all again.
  if (drawn.empty()) drawn.push_back(whole);
  for (const WindowRect& area : drawn) Put(area);
  if (shared_) {
    // The server reads the pixels while it draws: the next change waits until it is done.
    XSync(display_, False);
  } else {
    XFlush(display_);
  }
}

}  // namespace front::x11
