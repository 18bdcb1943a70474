// A full disk for a program under test: with ERP_FULL_DISK set to a part of a path, every
// write to a file whose path contains it fails with ENOSPC, as on a file system with no
// space left. Loaded with LD_PRELOAD; other files are written as usual.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static int isFull(int descriptor) {
  const char* part = getenv("ERP_FULL_DISK");
  if (!part || !*part) return 0;
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length < 0) return 0;
  path[length] = '\0';
  return strstr(path, part) != NULL;
}

ssize_t write(int descriptor, const void* data, size_t count) {
  static ssize_t (*real)(int, const void*, size_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (count > 0 && isFull(descriptor)) {
    errno = ENOSPC;
    return -1;
  }
  return real(descriptor, data, count);
}

ssize_t pwrite64(int descriptor, const void* data, size_t count, off_t offset) {
  static ssize_t (*real)(int, const void*, size_t, off_t);
  if (!real) real = (ssize_t(*)(int, const void*, size_t, off_t))dlsym(RTLD_NEXT, "pwrite64");
  if (count > 0 && isFull(descriptor)) {
    errno = ENOSPC;
    return -1;
  }
  return real(descriptor, data, count, offset);
}

ssize_t pwrite(int descriptor, const void* data, size_t count, off_t offset) {
  return pwrite64(descriptor, data, count, offset);
}
