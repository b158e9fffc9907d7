#pragma once
// The opener with GIO: addresses and files go to the user's default application,
// folders to the file manager. Nothing is parsed by a shell.

#include "shell/services.h"

namespace tolvar::shell::gtk {

class GioOpener : public Opener {
 public:
  Status open_url(const std::string& url) override;
  Status open_path(const std::filesystem::path& path) override;
  Status show_in_folder(const std::filesystem::path& path) override;
};

}  // namespace tolvar::shell::gtk
