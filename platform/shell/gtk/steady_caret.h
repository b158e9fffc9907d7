#pragma once
// A text field's caret that stops blinking once the user has left the window alone, as
// GTK's own fields do (gtk-cursor-blink-timeout, ten seconds by default). Each blink
// wakes WebKit's web and UI processes and runs its display link for a score of frames:
// about 2 % of a core for as long as a focused field sits on screen. After the timeout
// the caret stays drawn, without a timer; a key or a click brings the blinking back.
// Where the user has turned blinking off, the caret is steady from the start (WebKit
// itself would then poll its caret without pause).

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tolvar::shell {

class SteadyCaret {
 public:
  SteadyCaret() = default;
  SteadyCaret(const SteadyCaret&) = delete;
  SteadyCaret& operator=(const SteadyCaret&) = delete;
  ~SteadyCaret();

  // Watches the window's keys, clicks and focus; called once, before the window is shown.
  void watch(GtkWindow* window, WebKitWebView* view);
  // A key, a click or the window's focus: the caret blinks again, and the wait starts over.
  void user_acted();

 private:
  void wait_then_hold();
  void look_for_caret();
  void hold_still();
  // Runs `script` in the page; `answered` gets whether it answered true (false on any
  // failure), unless a later question or the window's end cancelled it.
  void ask_page(const char* script, void (*answered)(SteadyCaret&, bool));

  WebKitWebView* view_ = nullptr;
  GtkSettings* settings_ = nullptr;
  // The user's own blink period (gtk-cursor-blink-time, ms), given back after a hold.
  gint blink_ms_ = 1200;
  guint timeout_s_ = 10;
  guint timer_ = 0;
  bool held_ = false;
  GCancellable* asking_ = nullptr;
};

}  // namespace tolvar::shell
