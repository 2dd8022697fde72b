/*
 * Finds modules relative to the running executable, not the working folder, and resolves entry
 * points in them. Both public functions go through ModulePath.
 */
#include "front/module_loader.h"

#include <dlfcn.h>

#include <filesystem>

namespace front {
namespace {

std::filesystem::path ModulePath(const char* file) {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  // Without the program's path the bare name is left, which dlopen looks up in the system's
  // library search path.
  if (error) return file;
  const auto beside = program.parent_path() / file;
  if (std::filesystem::exists(beside, error)) return beside;
  return program.parent_path().parent_path() / "lib" / "grafmess" / file;
}

}  // namespace

bool ModuleInstalled(const char* file) {
  std::error_code error;
  return std::filesystem::exists(ModulePath(file), error);
}

void* LoadModuleEntry(const char* file, const char* entry, std::string& error) {
  const std::filesystem::path path = ModulePath(file);
  // RTLD_NOW makes unresolved functions fail here instead of at their first call.
  void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "cannot load " + path.string();
    return nullptr;
  }
  void* found = dlsym(module, entry);
  if (found == nullptr) error = path.string() + " has no " + entry;
  return found;
}

}  // namespace front
