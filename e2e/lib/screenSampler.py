#!/usr/bin/env python3
# Looks at one area of an X screen again and again from a single process and prints,
# per look, the time it was taken (milliseconds since the epoch, the page's clock too)
# and the share of the area's pixels within a tolerance of one colour:
#   <ms> <share>
# A look is one XGetImage of the area: no process started and no image file written per
# look, so a starved machine still gets many looks during a short wait.
# Usage: screenSampler.py DISPLAY X Y WIDTH HEIGHT R G B TOLERANCE INTERVAL_MS
# Runs until its standard input closes.
import ctypes
import select
import sys
import time


class XImage(ctypes.Structure):
    _fields_ = [
        ("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
        ("data", ctypes.POINTER(ctypes.c_ubyte)),
        ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
        ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
        ("bits_per_pixel", ctypes.c_int),
        ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
    ]


Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(0xFFFFFFFF)


def shift_of(mask):
    shift = 0
    while mask and not mask & 1:
        mask >>= 1
        shift += 1
    return shift


def main(argv):
    display_name, x, y, width, height, r, g, b, tolerance, interval_ms = argv
    x, y, width, height, tolerance = int(x), int(y), int(width), int(height), int(tolerance)
    want = (int(r), int(g), int(b))
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        print(f"cannot open display {display_name}", file=sys.stderr)
        return 1
    root = x11.XDefaultRootWindow(display)
    pause = int(interval_ms) / 1000
    while True:
        taken = time.time()
        image = x11.XGetImage(display, root, x, y, width, height, ALL_PLANES, Z_PIXMAP)
        if not image:
            print("cannot read the screen", file=sys.stderr)
            return 1
        img = image.contents
        if img.bits_per_pixel != 32:
            print(f"{img.bits_per_pixel} bits a pixel is not read here", file=sys.stderr)
            return 1
        shifts = [shift_of(img.red_mask), shift_of(img.green_mask), shift_of(img.blue_mask)]
        raw = ctypes.string_at(img.data, img.bytes_per_line * img.height)
        words = memoryview(raw).cast("I")
        per_line = img.bytes_per_line // 4
        near = 0
        for row in range(img.height):
            for word in words[row * per_line: row * per_line + img.width]:
                if all(abs(((word >> s) & 0xFF) - c) <= tolerance for s, c in zip(shifts, want)):
                    near += 1
        x11.XDestroyImage(image)
        print(f"{round(taken * 1000)} {near / (width * height):.4f}", flush=True)
        # Ends once the test closes standard input.
        ready, _, _ = select.select([sys.stdin], [], [], max(0.0, pause - (time.time() - taken)))
        if ready and not sys.stdin.buffer.read1(4096):
            return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
