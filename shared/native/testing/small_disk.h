#pragma once
// A folder on a small file system of its own, for full-disk and read-only cases: a
// tmpfs mounted over a private temporary folder and unmounted at the end. Mounting
// needs root; where it is refused, `mount` answers none and the test falls back on
// its own fault injection (or says why it cannot run).

#include "native/testing/temp_dir.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace tolvar::testing {

class SmallDisk {
 public:
  // A fresh tmpfs of `kib` KiB, or none when this process may not mount one.
  static std::unique_ptr<SmallDisk> mount(std::size_t kib) {
    if (::geteuid() != 0) return nullptr;
    auto disk = std::unique_ptr<SmallDisk>(new SmallDisk(kib));
    if (::mount("tmpfs", disk->dir_.path().c_str(), "tmpfs", 0, disk->options_.c_str()) != 0) return nullptr;
    disk->mounted_ = true;
    return disk;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  const std::filesystem::path& path() const { return dir_.path(); }

  // Makes the file system read-only (true) or writable again; false when the system
  // refuses.
  bool set_read_only(bool read_only) {
    unsigned long flags = MS_REMOUNT;
    if (read_only) flags |= MS_RDONLY;
    return ::mount("tmpfs", dir_.path().c_str(), "tmpfs", flags, options_.c_str()) == 0;
  }

 private:
  explicit SmallDisk(std::size_t kib) : dir_("tolvar-small-disk"), options_("size=" + std::to_string(kib) + "k,mode=0700") {}

  TempDir dir_;
  std::string options_;
  bool mounted_ = false;
};

}  // namespace tolvar::testing
