#pragma once
// How a program declares itself to the shell. A program's entry builds one
// Program and hands it over with TOLVAR_PROGRAM; the shell runs it either in the
// window or in the test host (see docs/architecture.md, "Writing a program"):
//
//   tolvar::shell::Program describe() {
//     using namespace tolvar::shell;
//     return Program("vatdesk")
//         .product_name("Tolvar Vatdesk")
//         .window({.title = "Tolvar Vatdesk", .width = 1200, .height = 800, .min_width = 900, .min_height = 600})
//         .csp("default-src 'self'; script-src 'self'; ...")
//         .files(tolvar::embedded::vatdesk_files())
//         .uses({Service::SaveDialog})
//         .command("load_vat_workbook", load_vat_workbook)
//         .async_command("export_vat_workbook", export_vat_workbook, "bytes", "suggestedName");
//   }
//   TOLVAR_PROGRAM(describe)

#include "embed/file_table.h"
#include "shell/command.h"
#include "native/result.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tolvar::shell {

// Page-side and native services; each is offered only to a program that declares it.
enum class Service : unsigned {
  SaveDialog = 1u << 0,
  OpenDialog = 1u << 1,
  FolderDialog = 1u << 2,
  MessageDialog = 1u << 3,
  NativeAlerts = 1u << 4,    // the page's alert() and confirm() as native message boxes
  Opener = 1u << 5,          // http(s)/mailto/tel links and files with the default application
  ShowInFolder = 1u << 6,
  ProcessStart = 1u << 7,    // detached process start
  Downloads = 1u << 8,       // <a download> of Blob and data addresses, saved where the user chooses
  Printing = 1u << 9,        // the page's print() with the native print dialog
  FileInputs = 1u << 10,     // the page's <input type=file> picks through the open dialog
};

struct WindowConfig {
  std::string label = "main";
  std::string title;
  int width = 1200;
  int height = 800;
  int min_width = 0;   // 0: no minimum
  int min_height = 0;
  bool centered = true;
  bool resizable = true;
  std::string page = "/index.html";  // embedded path the window opens
  // Paint the page on the CPU (Skia's raster path) rather than through GL, keeping
  // WebKit's compositing, on one painting thread. Without a GPU, GL painting runs in a
  // software GL whose buffers make a long page's window over a hundred MiB heavier.
  // WEBKIT_SKIA_ENABLE_CPU_RENDERING or WEBKIT_SKIA_CPU_PAINTING_THREADS already in the
  // environment win.
  bool cpu_painting = false;
  // Give each scrolling box of the page its own composited layer (WebKit's asynchronous
  // overflow scrolling). Off, a scrolling box is painted into the layer around it:
  // fewer layer buffers in the web process, and its scrolling is drawn by the page's own
  // thread, as the rest of the page is.
  bool overflow_scroll_layers = true;
  // Composite the page from layers (WebKit's accelerated compositing). Off, the web
  // process paints the page as one surface the window draws: no layer buffers and no
  // compositor, which on a machine without a GPU is a software GL in both processes.
  bool composited = true;
  // The page's memory, in MiB, past a third of which the web process lets go of what it
  // keeps for later (its caches, its script heap collected at once), and more past half;
  // never a reason to end the page. A page that loads large files itself otherwise holds
  // hundreds of MiB of freed script heap until the engine sweeps it in its own time.
  // 0: WebKit's own limit, from the machine's memory.
  unsigned web_memory_limit_mb = 0;
  // Have the page's script engine collect its whole heap each time, not its young
  // objects first (JSC_useGenerationalGC=0 for the web process; a value already in the
  // environment wins). An element the page has removed lives on while a script object
  // for it does, and one that survived a young collection goes only with a whole-heap
  // one, which a page with a small script heap seldom reaches: a page that draws and
  // removes many fields as it is scrolled holds tens of MiB of removed elements.
  bool whole_heap_collections = false;
};

struct CommandSpec {
  std::string name;
  RunOn run_on = RunOn::MainLoop;
  Handler handler;
  std::vector<std::string> keys;  // the argument keys, in the order of the handler's parameters
  // The same handler giving its value as JSON text, which the bridge sends as it
  // stands; when empty the bridge writes the tree `handler` gives.
  WireHandler wire = {};
  // A command whose reply is bytes: the same handler giving them as they are, which the
  // bridge keeps for the page to fetch where its transport can (reply_bytes.h); empty
  // for a reply that is a JSON value.
  BytesHandler bytes = {};
  // A main-loop command that only reads (see Program::reads_only).
  bool reads_only = false;
  // The longest argument text a call may carry (see Program::max_argument_bytes).
  std::size_t max_argument_bytes = kMaxArgumentBytes;
};

// A command of `fn` whose parameters after the context are read from `keys`.
template <class F, class... Keys>
CommandSpec make_command(std::string name, RunOn run_on, F fn, Keys... keys) {
  Handler handler = make_handler(name, fn, keys...);
  WireHandler wire = make_wire_handler(name, fn, keys...);
  BytesHandler bytes = make_bytes_handler(name, std::move(fn), keys...);
  return CommandSpec{std::move(name), run_on, std::move(handler), {std::string(keys)...}, std::move(wire),
                     std::move(bytes)};
}

class Context;
using StartUpHook = std::function<Status(Context&)>;
using PageGoneHook = std::function<void()>;

class Program {
 public:
  // `name` is the program's executable name; the identifier defaults to "com.tolvar.<name>".
  explicit Program(std::string name);

  Program& product_name(std::string name);
  Program& identifier(std::string id);
  Program& version(std::string version);
  Program& window(WindowConfig config);
  // The page's Content-Security-Policy; inline-script hashes of each served HTML
  // file and those given here are added to script-src when it is served.
  Program& csp(std::string policy, std::vector<std::string> extra_script_hashes = {});
  Program& files(const embed::FileTable& table);
  // Serves an unknown path as path + ".html", then path + "/index.html", then the
  // window's page, before answering not found (for pages that route by path).
  Program& serve_page_for_unknown_paths();
  Program& uses(std::initializer_list<Service> services);
  // The declared services serve the program's own commands only: the page cannot
  // call them ("dialog:save", "opener:open", … answer not found).
  Program& keep_services_native();
  // The commands the page may call; without a permission set every declared
  // command is allowed. Names a command per entry (e.g. "load_vat_workbook").
  Program& permission_set(std::string name, std::vector<std::string> commands);
  // Main-loop commands that only read (files, state under its lock) and change
  // nothing: each still starts after every earlier command that may change something,
  // and a later such command starts after it ends, but it runs on a worker beside
  // other reads, so a long read holds neither the window nor a short read sent after
  // it. Names commands declared with command(); their kind stays "sync".
  Program& reads_only(std::vector<std::string> commands);
  // Lets calls of `command` (declared before) carry argument text up to `bytes`
  // instead of kMaxArgumentBytes: a command that takes a file of up to 100 MiB as
  // Base64 needs about 134 MiB. The window, the test host and the bridge refuse a
  // longer text before reading it; `--describe` shows the limit.
  Program& max_argument_bytes(const std::string& command, std::size_t bytes);
  // Runs once on the main loop after the window exists and before any command is
  // answered; an error ends start-up with that text.
  Program& on_start_up(StartUpHook hook);
  // Runs on the main loop whenever the window's page goes (a reload, a navigation, an
  // ended web process), before any command of the page that follows: for letting go
  // what the page left half done across commands.
  Program& on_page_gone(PageGoneHook hook);

  // A command run on the main loop; see command.h for handler shapes.
  template <class F, class... Keys>
  Program& command(std::string name, F fn, Keys... keys) {
    return add(make_command(std::move(name), RunOn::MainLoop, std::move(fn), keys...));
  }
  // A command run on the task pool (blocking file work, dialogs), answered from the main loop.
  template <class F, class... Keys>
  Program& async_command(std::string name, F fn, Keys... keys) {
    return add(make_command(std::move(name), RunOn::TaskPool, std::move(fn), keys...));
  }
  Program& add(CommandSpec spec);

  // Refuses a description that cannot run: no files, no page, duplicate commands,
  // a permission naming an unknown command, an empty identity.
  Status validate() const;

  const std::string& name() const { return name_; }
  const std::string& product_name() const { return product_name_; }
  const std::string& identifier() const { return identifier_; }
  const std::string& version() const { return version_; }
  const WindowConfig& window() const { return window_; }
  const std::string& csp() const { return csp_; }
  const std::vector<std::string>& extra_script_hashes() const { return extra_script_hashes_; }
  const embed::FileTable* files() const { return files_; }
  // The embedded file served for a request path: exact match only, unless
  // serve_page_for_unknown_paths() was declared. nullptr: not found.
  const embed::FileEntry* served_file(std::string_view path) const;
  bool offers(Service service) const { return (services_ & static_cast<unsigned>(service)) != 0; }
  bool services_native_only() const { return services_native_only_; }
  const StartUpHook& start_up() const { return start_up_; }
  const PageGoneHook& page_gone() const { return page_gone_; }
  const CommandSpec* find_command(std::string_view name) const;
  // The argument limit of a call of `name`: its command's, else kMaxArgumentBytes.
  std::size_t argument_limit(std::string_view name) const;
  bool permits(std::string_view command) const;
  const std::vector<CommandSpec>& commands() const { return commands_; }

 private:
  std::string name_;
  std::string product_name_;
  std::string identifier_;
  std::string version_ = "0.1.0";
  WindowConfig window_;
  std::string csp_ = "default-src 'self'";
  std::vector<std::string> extra_script_hashes_;
  const embed::FileTable* files_ = nullptr;
  bool page_fallback_ = false;
  unsigned services_ = 0;
  bool services_native_only_ = false;
  std::optional<std::pair<std::string, std::vector<std::string>>> permission_set_;
  StartUpHook start_up_;
  PageGoneHook page_gone_;
  std::vector<CommandSpec> commands_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::vector<std::string> problems_;
};

// The program description linked into an executable (defined by TOLVAR_PROGRAM).
Program program_description();

}  // namespace tolvar::shell

// Names the function that describes the program; the window and the test host
// call it on the start-up thread.
#define TOLVAR_PROGRAM(describe_fn) \
  tolvar::shell::Program tolvar::shell::program_description() { return describe_fn(); }
