// Page-side services: dialogs and the opener as commands the page calls through
// the same bridge, offered only for the services the program declared.
#include "shell/bridge.h"
#include "shell/context.h"

namespace tolvar::shell {
namespace {

// One shape for both file dialogs. dialog_save doesn't read directory or multiple, yet a value of
// the wrong type in them still fails the call, because read_arg checks them before the handler
// runs.
struct DialogArgs {
  std::string title;
  std::string default_path;
  std::vector<FileFilter> filters;
  bool directory = false;
  bool multiple = false;
};

// A missing key and an explicit null both give the empty string, so callers can't tell them from a
// text the page sent empty. Any other type fails with the key in the sentence, as in "title must
// be a string".
Result<std::string> optional_text(const OrderedJson& v, const char* key) {
  const auto it = v.find(key);
  if (it == v.end() || it->is_null()) return std::string();
  if (!it->is_string()) return fail(std::string(key) + " must be a string");
  return it->get<std::string>();
}

// Missing and null mean false. Nothing is converted: 0, 1 or "true" fails instead of counting as a
// flag.
Result<bool> optional_flag(const OrderedJson& v, const char* key) {
  const auto it = v.find(key);
  if (it == v.end() || it->is_null()) return false;
  if (!it->is_boolean()) return fail(std::string(key) + " must be true or false");
  return it->get<bool>();
}

}  // namespace

// {title?, defaultPath?, filters?: [{name, extensions: [..]}], directory?, multiple?}
Result<DialogArgs> read_arg(const OrderedJson& v, ArgType<DialogArgs>) {
  if (!v.is_object()) return fail("expected an object of dialog options");
  DialogArgs out;
  auto title = optional_text(v, "title");
  if (!title) return fail(title.error());
  out.title = *title;
  auto path = optional_text(v, "defaultPath");
  if (!path) return fail(path.error());
  out.default_path = *path;
  auto directory = optional_flag(v, "directory");
  if (!directory) return fail(directory.error());
  out.directory = *directory;
  auto multiple = optional_flag(v, "multiple");
  if (!multiple) return fail(multiple.error());
  out.multiple = *multiple;
  // Without filters, or with null, the list stays empty and the call still succeeds.
  if (const auto it = v.find("filters"); it != v.end() && !it->is_null()) {
    if (!it->is_array()) return fail("filters must be an array");
    for (const auto& f : *it) {
      // The order of the tests matters: the object check and each contains come before the lookup
      // of that member, so f[...] is reached only for a member that exists.
      if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
          !f["extensions"].is_array())
        return fail("each filter needs a name and a list of extensions");
      FileFilter filter{f["name"].get<std::string>(), {}};
      // An empty list of extensions passes, but a single entry that is not a string fails the
      // whole call rather than being skipped.
      for (const auto& ext : f["extensions"]) {
        if (!ext.is_string()) return fail("each filter needs a name and a list of extensions");
        filter.extensions.push_back(ext.get<std::string>());
      }
      out.filters.push_back(std::move(filter));
    }
  }
  return out;
}

// {title?, message, kind?: "info" | "warning" | "error"}
Result<MessageOptions> read_arg(const OrderedJson& v, ArgType<MessageOptions>) {
  if (!v.is_object()) return fail("expected an object with a message");
  MessageOptions out;
  auto title = optional_text(v, "title");
  if (!title) return fail(title.error());
  out.title = *title;
  // Unlike the title, the message is required: a missing key or null fails here, while an empty
  // string passes.
  const auto message = v.find("message");
  if (message == v.end() || !message->is_string()) return fail("message must be a string");
  out.message = message->get<std::string>();
  auto kind = optional_text(v, "kind");
  if (!kind) return fail(kind.error());
  // Only these two words change the kind. A missing kind, "info" or an unknown word such as
  // "question" keeps the default, Info; only a value that is not a string fails.
  if (*kind == "warning") out.kind = MessageKind::Warning;
  else if (*kind == "error") out.kind = MessageKind::Error;
  return out;
}

namespace {

OrderedJson path_text(const std::filesystem::path& p) { return OrderedJson(p.string()); }

// A cancel is a successful reply holding null, so the page can tell it from a dialog that failed.
Result<OrderedJson> dialog_save(Context& ctx, DialogArgs a) {
  auto chosen = ctx.save_dialog({a.title, a.default_path, a.filters});
  if (!chosen) return fail(chosen.error());
  if (!*chosen) return OrderedJson(nullptr);
  return path_text(**chosen);
}

// The shape of the reply follows the request, not the number of paths chosen: with multiple the
// page gets an array even for one path, without it a bare string.
Result<OrderedJson> dialog_open(Context& ctx, DialogArgs a) {
  auto chosen = ctx.open_dialog({a.title, a.default_path, a.filters, a.directory, a.multiple});
  if (!chosen) return fail(chosen.error());
  // An empty list is answered like a cancel, which also guarantees that front() below has an
  // element.
  if (!*chosen || (*chosen)->empty()) return OrderedJson(nullptr);
  if (!a.multiple) return path_text((*chosen)->front());
  OrderedJson list = OrderedJson::array();
  for (const auto& p : **chosen) list.push_back(p.string());
  return list;
}

}  // namespace

std::vector<CommandSpec> service_commands(const Program& program) {
  std::vector<CommandSpec> out;
  // This outranks the services declared below: such a program gets no page commands, whatever it
  // offers.
  if (program.services_native_only()) return out;
  // Dialogs wait for the user on a worker so the window stays live meanwhile.
  if (program.offers(Service::SaveDialog)) {
    out.push_back(make_command("dialog:save", RunOn::TaskPool, dialog_save, "options"));
  }
  // Either service registers the one command, and having both doesn't add it twice; the directory
  // option of each call carries the choice between files and a folder.
  if (program.offers(Service::OpenDialog) || program.offers(Service::FolderDialog)) {
    out.push_back(make_command("dialog:open", RunOn::TaskPool, dialog_open, "options"));
  }
  if (program.offers(Service::MessageDialog)) {
    out.push_back(make_command(
        "dialog:message", RunOn::TaskPool, [](Context& ctx, MessageOptions o) { return ctx.message_dialog(o); }, "options"));
    out.push_back(make_command(
        "dialog:confirm", RunOn::TaskPool, [](Context& ctx, MessageOptions o) { return ctx.confirm_dialog(o); }, "options"));
  }
  if (program.offers(Service::Opener)) {
    out.push_back(make_command(
        "opener:open", RunOn::MainLoop, [](Context& ctx, std::string url) { return ctx.open_url(url); }, "url"));
  }
  return out;
}

}  // namespace tolvar::shell
