// The browser's file system sends no change notices: the DOS drive learns of changes by the
// folder's modification time instead, as on any system without inotify.
#include <sys/inotify.h>

#include <cerrno>

extern "C" int inotify_init1(int) {
  errno = ENOSYS;
  return -1;
}

extern "C" int inotify_add_watch(int, const char*, uint32_t) {
  errno = ENOSYS;
  return -1;
}
