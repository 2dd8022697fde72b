/*
 * Makes a folder named after the process id on the first request, copies the sample picture into
 * it, and returns the same path on later calls; a failed copy ends the process.
 */
#include "bench_machine.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {

struct Scratch {
  Scratch() {
    folder = std::filesystem::temp_directory_path() /
             ("grafmess-bench-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(folder);
    const std::filesystem::path source = std::filesystem::path(GRAFMESS_SAMPLES) / kPicture;
    std::error_code error;
    std::filesystem::copy_file(source, folder / kPicture,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
      std::fprintf(stderr, "cannot copy %s: %s\n", source.string().c_str(),
                   error.message().c_str());
      std::exit(1);
    }
  }
  ~Scratch() {
    // Passing an error code keeps a failed removal from throwing out of the destructor, which
    // would terminate the process.
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }
  std::filesystem::path folder;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static const Scratch scratch;
  return scratch.folder;
}

}  // namespace bench
