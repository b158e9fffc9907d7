/*
 * Collects a program's declaration through chained setters and answers the shell's lookups from
 * it. Commands sit in a vector in declaration order, and an index maps each name to its position
 * for lookups and later adjustments, so a command must be added before a setter adjusts it.
 * Setters return the program itself and cannot report failure, so duplicate commands and
 * adjustments of undeclared ones are queued as text. Validation returns the first queued problem
 * before it checks the rest of the description.
 */
#include "shell/program.h"

#include <algorithm>
#include <regex>

namespace tolvar::shell {
namespace {

// MAJOR.MINOR.PATCH with an optional -pre-release and +build suffix.
bool is_semantic_version(const std::string& v) {
  // The pattern is compiled once, on first use. Leading zeros are refused: 1.2.3-rc.1+5 matches,
  // while 01.2.3 and 1.2 do not.
  static const std::regex pattern(R"(^(0|[1-9]\d*)\.(0|[1-9]\d*)\.(0|[1-9]\d*)(-[0-9A-Za-z.-]+)?(\+[0-9A-Za-z.-]+)?$)");
  return std::regex_match(v, pattern);
}

}  // namespace

// name_ is declared before the two members built from it, so it is already initialised when they
// read it: vatdesk gives "Tolvar vatdesk" and "com.tolvar.vatdesk".
Program::Program(std::string name)
    : name_(std::move(name)), product_name_("Tolvar " + name_), identifier_("com.tolvar." + name_) {
  window_.title = product_name_;
}

Program& Program::product_name(std::string name) {
  // The title follows the product name only while the two are equal, so a different title given
  // through window() survives a later rename.
  if (window_.title == product_name_) window_.title = name;
  product_name_ = std::move(name);
  return *this;
}

Program& Program::identifier(std::string id) {
  identifier_ = std::move(id);
  return *this;
}

Program& Program::version(std::string version) {
  version_ = std::move(version);
  return *this;
}

Program& Program::window(WindowConfig config) {
  if (config.title.empty()) config.title = product_name_;
  window_ = std::move(config);
  return *this;
}

Program& Program::csp(std::string policy, std::vector<std::string> extra_script_hashes) {
  csp_ = std::move(policy);
  extra_script_hashes_ = std::move(extra_script_hashes);
  return *this;
}

// Only the address is kept, so the table must outlive this program and its copies.
Program& Program::files(const embed::FileTable& table) {
  files_ = &table;
  return *this;
}

Program& Program::serve_page_for_unknown_paths() {
  page_fallback_ = true;
  return *this;
}

const embed::FileEntry* Program::served_file(std::string_view path) const {
  if (files_ == nullptr) return nullptr;
  if (const auto* exact = files_->find(path)) return exact;
  if (!page_fallback_) return nullptr;
  std::string base(path);
  if (const auto* html = files_->find(base + ".html")) return html;
  if (!base.empty() && base.back() == '/') base.pop_back();
  if (const auto* index = files_->find(base + "/index.html")) return index;
  return files_->find(window_.page);
}

Program& Program::uses(std::initializer_list<Service> services) {
  for (Service s : services) services_ |= static_cast<unsigned>(s);
  return *this;
}

Program& Program::keep_services_native() {
  services_native_only_ = true;
  return *this;
}

Program& Program::permission_set(std::string name, std::vector<std::string> commands) {
  // Replaces any earlier set, since there is room for one.
  permission_set_.emplace(std::move(name), std::move(commands));
  return *this;
}

Program& Program::reads_only(std::vector<std::string> commands) {
  for (auto& name : commands) {
    const auto it = index_.find(name);
    if (it == index_.end()) {
      problems_.push_back("reads_only names " + name + ", which is not declared before it");
      continue;
    }
    commands_[it->second].reads_only = true;
  }
  return *this;
}

Program& Program::max_argument_bytes(const std::string& command, std::size_t bytes) {
  const auto it = index_.find(command);
  if (it == index_.end()) {
    problems_.push_back("max_argument_bytes names " + command + ", which is not declared before it");
  } else {
    commands_[it->second].max_argument_bytes = bytes;
  }
  return *this;
}

std::size_t Program::argument_limit(std::string_view name) const {
  const CommandSpec* spec = find_command(name);
  return spec != nullptr ? spec->max_argument_bytes : kMaxArgumentBytes;
}

Program& Program::on_start_up(StartUpHook hook) {
  start_up_ = std::move(hook);
  return *this;
}

Program& Program::on_page_gone(PageGoneHook hook) {
  page_gone_ = std::move(hook);
  return *this;
}

Program& Program::add(CommandSpec spec) {
  if (index_.count(spec.name) != 0) {
    problems_.push_back("command " + spec.name + " is declared twice");
    return *this;
  }
  // A position, unlike a pointer, stays right when the vector grows or the program is copied.
  index_.emplace(spec.name, commands_.size());
  commands_.push_back(std::move(spec));
  return *this;
}

// The pointer is into the vector, so a later add() may invalidate it.
const CommandSpec* Program::find_command(std::string_view name) const {
  const auto it = index_.find(name);
  return it == index_.end() ? nullptr : &commands_[it->second];
}

bool Program::permits(std::string_view command) const {
  // With a permission set, only its list counts here, not whether the command exists; validate()
  // refuses unknown names in it.
  if (!permission_set_) return find_command(command) != nullptr;
  const auto& allowed = permission_set_->second;
  return std::find(allowed.begin(), allowed.end(), command) != allowed.end();
}

Status Program::validate() const {
  if (!problems_.empty()) return fail(problems_.front());
  for (const auto& spec : commands_) {
    if (spec.reads_only && spec.run_on != RunOn::MainLoop) {
      return fail("reads_only names " + spec.name + ", which already runs on the task pool");
    }
  }
  if (name_.empty() || identifier_.empty() || product_name_.empty()) return fail("the program has no name or identifier");
  if (files_ == nullptr) return fail("the program has no embedded files");
  if (files_->find(window_.page) == nullptr) return fail("the window's page " + window_.page + " is not embedded");
  if (window_.width <= 0 || window_.height <= 0) return fail("the window has no size");
  if (!is_semantic_version(version_)) return fail("the version " + version_ + " is not a semantic version");
  if (permission_set_) {
    for (const auto& name : permission_set_->second) {
      if (find_command(name) == nullptr) return fail("permission set " + permission_set_->first + " names unknown command " + name);
    }
  }
  return {};
}

}  // namespace tolvar::shell
