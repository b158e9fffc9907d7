// close-window WINDOW-ID: asks the X window to close as a window manager's close
// button does, with a WM_DELETE_WINDOW message (the test X servers run no window
// manager). The program decides what happens next. Exits 1 when the window is unknown.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

namespace {
bool unknown_window = false;
int on_error(Display*, XErrorEvent*) {
  unknown_window = true;
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: close-window WINDOW-ID\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(on_error);
  const Window window = std::strtoul(argv[1], nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XSync(display, False);
  XCloseDisplay(display);
  if (unknown_window) std::fprintf(stderr, "no window %s\n", argv[1]);
  return unknown_window ? 1 : 0;
}
