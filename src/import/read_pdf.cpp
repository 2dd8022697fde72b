// A PDF page through poppler-cpp, rendered on white at the resolution asked for, or at a lower
// one where that would exceed the decoded picture's bound.
#include <fcntl.h>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "import/import.h"
#include "import/readers.h"
#include "import/reduce.h"

namespace image_import {
namespace {

constexpr double kPointsPerInch = 72.0;

// poppler reports damaged files on standard error by itself; the import says why in one line.
void Quiet(const std::string&, void*) {}

// A page of a few kilobytes can take hours to draw (forms drawing forms), and poppler cannot
// be stopped once it draws: it draws in a child process that the CPU limit ends, which hands
// the pixels back through a pipe.
[[maybe_unused]] constexpr rlim_t kRenderSeconds = 10;

struct RenderedSize {
  int32_t width = 0, height = 0;
};

[[maybe_unused]] bool WriteAll(int fd, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// How many bytes were read before the end of the pipe (or an error).
[[maybe_unused]] size_t ReadAll(int fd, void* data, size_t size) {
  auto* p = static_cast<uint8_t*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = read(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// The page on white, as 8-bit RGB rows; false when poppler cannot render it.
template <typename Write>
bool RenderRows(const poppler::page& page, double dpi, Write write) {
  poppler::page_renderer renderer;
  renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
  renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
  renderer.set_image_format(poppler::image::format_argb32);
  const poppler::image rendered = renderer.render_page(&page, dpi, dpi);
  if (!rendered.is_valid()) return false;
  const RenderedSize size{rendered.width(), rendered.height()};
  if (!write(size, -1, nullptr)) return false;
  std::vector<uint8_t> out(static_cast<size_t>(size.width) * 3);
  const char* data = rendered.const_data();
  for (int y = 0; y < size.height; ++y) {
    // argb32 rows hold 32-bit words 0xAARRGGBB, in memory B, G, R, A; the paper is opaque.
    const auto* row = reinterpret_cast<const uint8_t*>(
        data + static_cast<size_t>(y) * static_cast<size_t>(rendered.bytes_per_row()));
    for (int x = 0; x < size.width; ++x) {
      const uint8_t alpha = row[x * 4 + 3];
      out[static_cast<size_t>(x) * 3] = OnWhite(row[x * 4 + 2], alpha);
      out[static_cast<size_t>(x) * 3 + 1] = OnWhite(row[x * 4 + 1], alpha);
      out[static_cast<size_t>(x) * 3 + 2] = OnWhite(row[x * 4], alpha);
    }
    if (!write(size, y, out.data())) return false;
  }
  return true;
}

#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
// Under the fuzzer the page renders in its own process: a memory error in a child would end
// only the child, and come back as an ordinary refusal the fuzzer never sees. The fuzzer's
// own time limit stands in for the CPU limit.
DecodedImage RenderBounded(const poppler::page& page, double dpi) {
  DecodedImage image;
  const bool rendered =
      RenderRows(page, dpi, [&](const RenderedSize& size, int y, const uint8_t* row) {
        if (y < 0) {
          image = WhiteImage(size.width, size.height);
        } else {
          std::memcpy(image.Row(y), row, static_cast<size_t>(size.width) * 3);
        }
        return true;
      });
  if (!rendered) throw ImportFailure("the PDF page cannot be rendered");
  return image;
}
#else
// The children drawing now, for StopRendering. A child stays listed until it has ended and
// before it is reaped, so that its number cannot have gone to another process when it is killed.
std::mutex g_rendering_mutex;
std::set<pid_t>& Rendering() {
  // Never destroyed: a rendering may still end on its thread while the process exits.
  static auto* children = new std::set<pid_t>;
  return *children;
}

// In the child: renders and writes the size, then the RGB rows; ends with 0 when all went.
[[noreturn]] void RenderInChild(const poppler::page& page, double dpi, int fd, pid_t parent) {
  // A parent that dies (killed outright) takes the child along.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent) _exit(1);
  // The limit's signal ends the child without a core file in the user's folder.
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  signal(SIGXCPU, SIG_DFL);
  // A mapped file cut short ends the child, rather than rendering zeros in its place.
  signal(SIGBUS, SIG_DFL);
  const rlimit cpu{kRenderSeconds, kRenderSeconds + 1};
  setrlimit(RLIMIT_CPU, &cpu);
  int status = 1;
  try {
    const bool written =
        RenderRows(page, dpi, [fd](const RenderedSize& size, int y, const uint8_t* row) {
          if (y < 0) return WriteAll(fd, &size, sizeof size);
          return WriteAll(fd, row, static_cast<size_t>(size.width) * 3);
        });
    if (written) status = 0;
  } catch (...) {
  }
  _exit(status);
}

DecodedImage RenderBounded(const poppler::page& page, double dpi) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw ImportFailure("the PDF page cannot be rendered");
  const pid_t parent = getpid();
  pid_t child = -1;
  {
    // Listed before a stop can look, so that none is missed.
    const std::lock_guard lock(g_rendering_mutex);
    child = fork();
    if (child == 0) {
      close(fds[0]);
      RenderInChild(page, dpi, fds[1], parent);
    }
    if (child > 0) Rendering().insert(child);
  }
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    throw ImportFailure("the PDF page cannot be rendered");
  }
  close(fds[1]);
  DecodedImage image;
  RenderedSize size;
  bool complete = ReadAll(fds[0], &size, sizeof size) == sizeof size;
  if (complete) {
    try {
      image = WhiteImage(size.width, size.height);
      complete = ReadAll(fds[0], image.rgb.data(), image.rgb.size()) == image.rgb.size();
    } catch (...) {
      // Whatever failed, the child is not left writing into a pipe no one reads.
      complete = false;
    }
  }
  close(fds[0]);
  siginfo_t ended{};
  while (waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOWAIT) != 0 &&
         errno == EINTR) {
  }
  {
    const std::lock_guard lock(g_rendering_mutex);
    Rendering().erase(child);
  }
  int status = 0;
  pid_t waited = 0;
  do {
    waited = waitpid(child, &status, 0);
  } while (waited < 0 && errno == EINTR);
  if (waited == child && WIFSIGNALED(status) &&
      (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL)) {
    throw ImportFailure("the page takes too long to render");
  }
  if (waited == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS) {
    throw ImportFailure("the file shrank while it was read");
  }
  if (!complete || (waited == child && (!WIFEXITED(status) || WEXITSTATUS(status) != 0))) {
    throw ImportFailure("the PDF page cannot be rendered");
  }
  return image;
}
#endif

}  // namespace

void StopRendering() {
#ifndef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
  const std::lock_guard lock(g_rendering_mutex);
  for (const pid_t child : Rendering()) kill(child, SIGKILL);
#endif
}

DecodedImage ReadPdfPage(std::span<const uint8_t> file, int page_number, double dpi) {
  poppler::set_debug_error_function(Quiet, nullptr);
  if (file.size() > static_cast<size_t>(INT_MAX)) throw ImportFailure("the PDF file is too large");
  std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
      reinterpret_cast<const char*>(file.data()), static_cast<int>(file.size())));
  if (!document) throw ImportFailure("damaged PDF file");
  if (document->is_locked()) throw ImportFailure("the PDF file is protected by a password");
  const int pages = document->pages();
  if (page_number < 1 || page_number > pages) {
    throw ImportFailure("the PDF file has no page " + std::to_string(page_number) + " (it has " +
                        std::to_string(pages) + ")");
  }
  std::unique_ptr<poppler::page> page(document->create_page(page_number - 1));
  if (!page) throw ImportFailure("damaged PDF page " + std::to_string(page_number));
  const poppler::rectf box = page->page_rect();
  const bool turned = page->orientation() == poppler::page::landscape ||
                      page->orientation() == poppler::page::seascape;
  const double width_pt = turned ? box.height() : box.width();
  const double height_pt = turned ? box.width() : box.height();
  const int64_t width = std::llround(width_pt * dpi / kPointsPerInch);
  const int64_t height = std::llround(height_pt * dpi / kPointsPerInch);
  // The size is the resolution's doing: say which one, and what gives a smaller page.
  CheckDimensions(
      width, height,
      " at " + std::to_string(std::lround(dpi)) + " dpi; a smaller --page-dpi renders fewer");
  // Rendered no finer than the decoded picture's bound: at a lower resolution by the factor
  // the other readers reduce by, so one decoded pixel is factor pixels at `dpi` exactly.
  const int factor = ReductionFactor(width, height);
  DecodedImage image = RenderBounded(*page, dpi / factor);
  image.factor = factor;
  image.source_width = width;
  image.source_height = height;
  return image;
}

}  // namespace image_import
