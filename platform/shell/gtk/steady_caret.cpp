#include "shell/gtk/steady_caret.h"

#include <initializer_list>

namespace tolvar::shell {

namespace {

// A blink period WebKit never reaches (about 23 days between toggles): its caret timer
// is armed once and the caret stays as it was last drawn.
constexpr gint kStillBlinkMs = 2'000'000'000;

// Both run in a world of their own, so nothing the page defines is in reach.

// Whether a text field holds the focus with a caret (no selected text) in a shown page.
constexpr const char* kHasCaret = R"js(
const field = document.activeElement;
return !document.hidden && !!field && typeof field.setSelectionRange === 'function' &&
  field.selectionStart !== null && field.selectionStart === field.selectionEnd;
)js";

// WebKit times a caret afresh, and draws it, only when the caret goes and comes back:
// the focused field's caret is taken away for two frames (WebKit looks at it once a
// frame, after the frame's own callbacks) and put back where it was. A key pressed
// meanwhile puts it back first, so the key is typed where the caret was. Says whether a
// caret was restarted: not when the focus moved, the page was hidden (it draws no
// frames), or the user moved the caret meanwhile.
constexpr const char* kRestartCaret = R"js(
const field = document.activeElement;
if (document.hidden || !field || typeof field.setSelectionRange !== 'function') return false;
const start = field.selectionStart;
const end = field.selectionEnd;
if (start === null || start !== end) return false;
const direction = field.selectionDirection;
const selection = document.getSelection();
const putBack = () => {
  if (document.activeElement === field && selection.rangeCount === 0) field.setSelectionRange(start, end, direction);
};
addEventListener('keydown', putBack, { capture: true });
selection.removeAllRanges();
for (let frames = 0; frames < 2; frames++) await new Promise((frame) => requestAnimationFrame(frame));
removeEventListener('keydown', putBack, { capture: true });
if (document.activeElement !== field || selection.rangeCount !== 0) return false;
field.setSelectionRange(start, end, direction);
return true;
)js";

// One question to the page in flight: who asked, and what to do with a yes or a no.
struct Question {
  SteadyCaret* caret;
  void (*answered)(SteadyCaret&, bool);
};

gboolean on_input(GtkWidget*, GdkEvent*, gpointer data) {
  static_cast<SteadyCaret*>(data)->user_acted();
  return FALSE;
}

}  // namespace

SteadyCaret::~SteadyCaret() {
  if (timer_ != 0) g_source_remove(timer_);
  if (asking_ != nullptr) {
    g_cancellable_cancel(asking_);
    g_object_unref(asking_);
  }
}

void SteadyCaret::watch(GtkWindow* window, WebKitWebView* view) {
  view_ = view;
  settings_ = gtk_settings_get_default();
  gboolean blinks = TRUE;
  gint timeout_s = 10;
  g_object_get(settings_, "gtk-cursor-blink", &blinks, "gtk-cursor-blink-time", &blink_ms_,
               "gtk-cursor-blink-timeout", &timeout_s, nullptr);
  if (!blinks) {
    // WebKit takes "no blinking" for a caret to look at on every turn of its loop.
    g_object_set(settings_, "gtk-cursor-blink", TRUE, "gtk-cursor-blink-time", kStillBlinkMs, nullptr);
    return;
  }
  timeout_s_ = timeout_s > 0 ? static_cast<guint>(timeout_s) : 1;
  for (const char* signal : {"key-press-event", "focus-in-event"}) g_signal_connect(window, signal, G_CALLBACK(on_input), this);
  g_signal_connect(view, "button-press-event", G_CALLBACK(on_input), this);
  user_acted();
}

void SteadyCaret::user_acted() {
  if (held_) {
    held_ = false;
    g_object_set(settings_, "gtk-cursor-blink-time", blink_ms_, nullptr);
  }
  wait_then_hold();
}

void SteadyCaret::wait_then_hold() {
  if (timer_ != 0) g_source_remove(timer_);
  timer_ = g_timeout_add_seconds(timeout_s_, +[](gpointer data) -> gboolean {
    auto* self = static_cast<SteadyCaret*>(data);
    self->timer_ = 0;
    self->look_for_caret();
    return G_SOURCE_REMOVE;
  }, this);
}

void SteadyCaret::ask_page(const char* script, void (*answered)(SteadyCaret&, bool)) {
  if (asking_ != nullptr) {
    g_cancellable_cancel(asking_);
    g_object_unref(asking_);
  }
  asking_ = g_cancellable_new();
  webkit_web_view_call_async_javascript_function(
      view_, script, -1, nullptr, "tolvar-caret", nullptr, asking_,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* question = static_cast<Question*>(data);
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
        // Cancelled: a later question took its place, or the window has gone.
        const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
        const bool yes = value != nullptr && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
        if (error != nullptr) g_error_free(error);
        if (value != nullptr) g_object_unref(value);
        if (!cancelled) question->answered(*question->caret, yes);
        delete question;
      },
      new Question{this, answered});
}

// The blink period changes only where a caret is there to hold: each change reaches
// every web process of the window.
void SteadyCaret::look_for_caret() {
  ask_page(kHasCaret, [](SteadyCaret& self, bool has_caret) {
    if (self.timer_ != 0) return;  // the user acted meanwhile
    if (has_caret) {
      self.hold_still();
    } else {
      self.wait_then_hold();  // a field the page focuses later (a slow start, a dialog) is held in its turn
    }
  });
}

// The still period reaches the web process before the script does, so the restarted
// caret is timed by it.
void SteadyCaret::hold_still() {
  held_ = true;
  g_object_set(settings_, "gtk-cursor-blink-time", kStillBlinkMs, nullptr);
  ask_page(kRestartCaret, [](SteadyCaret& self, bool restarted) {
    if (restarted || !self.held_) return;  // held, or the user acted meanwhile
    // The focus or the caret moved between the two questions: a caret still blinking
    // would stop wherever it was, drawn or not, so the user's period comes back.
    self.held_ = false;
    g_object_set(self.settings_, "gtk-cursor-blink-time", self.blink_ms_, nullptr);
    self.wait_then_hold();
  });
}

}  // namespace tolvar::shell
