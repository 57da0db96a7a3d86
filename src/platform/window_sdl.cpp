// Desktop window-system backend for Linux: one SDL2 window over software
// surfaces, message boxes drawn inside that window, and an "入力" dialog
// window of our own.
//
// Platform:     Linux desktops under X11 or Wayland, through SDL2, with a
//               plain software framebuffer (no GL).
// Limitations:  one main window; its client area is exactly the size asked
//               for; key state is that of the keyboard focus as SDL tracks it
//               (not the whole system); mouse moves outside the client area
//               are not reported; MessageQueueLimit pending messages, consecutive
//               mouse moves merged into the latest; a message box shows at
//               most BoxLineLimit lines.
// Dependencies: SDL2 (video, events, text input, clipboard; its own message
//               box only when there is no main window), Xlib under X (window
//               titles, X errors, a cache folder for its compose table),
//               soft_surface.cpp (surfaces, fonts, text),
//               line_edit.cpp (the dialog's field), message_queue.cpp,
//               host.h (CP932).
//
// Defines the process entry: main() runs ApplicationEntry() and returns its
// result.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

#include <errno.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host.h"
#include "line_edit.h"
#include "message_queue.h"
#include "soft_surface.h"

static struct {
    PlatformWindowProcedure Procedure;
    int ClassRegistered;
    int VideoReady;
    SDL_Window* Window;
    uint32_t WindowId;
    int ClientWidth;
    int ClientHeight;

    MessageQueue Queue;
    int Modal;  // a dialog is open: the main window takes no input

    // Presses seen since the key or button was last looked at, so that a tap
    // shorter than a frame still counts once (indexed by scancode; the mouse
    // buttons by SDL button number).
    unsigned char KeyPressed[SDL_NUM_SCANCODES];
    unsigned char ButtonPressed[8];
} Desktop;

int main() {
    SDL_SetMainReady();
    int result = ApplicationEntry();
    SDL_Quit();
    return result;
}

// ---------------------------------------------------------------- queue

// The queue holds only the latest mouse position, as the system's does.
static void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    QueuePost(&Desktop.Queue, message, wParam, lParam, MergeMouseMoves);
}

static int IsMainWindow(uint32_t windowId) { return Desktop.Window && windowId == Desktop.WindowId; }

// Copies the first width x height pixels of a surface into an SDL window and
// shows them. The window's pixels normally have the surfaces' own layout, so
// this is one copy per row; any other layout is converted (with an alpha
// channel, to opaque pixels).
static void ShowSurface(SDL_Window* window, SurfaceHandle source, int width, int height) {
    SDL_Surface* target = window && source ? SDL_GetWindowSurface(window) : nullptr;
    if (!target) return;
    if (width > source->Width) width = source->Width;
    if (height > source->Height) height = source->Height;
    if (width > target->w) width = target->w;
    if (height > target->h) height = target->h;
    if (width <= 0 || height <= 0) return;
    SDL_LockSurface(target);
    const uint32_t* pixels = SoftPixels(source);
    uint32_t format = target->format->format;
    if (format == SDL_PIXELFORMAT_XRGB8888) {
        for (int y = 0; y < height; ++y)
            memcpy((unsigned char*)target->pixels + (size_t)y * target->pitch, pixels + (size_t)y * source->Width,
                   (size_t)width * 4);
    } else {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_XRGB8888, pixels, source->Width * 4, format,
                          target->pixels, target->pitch);
    }
    SDL_UnlockSurface(target);
    SDL_UpdateWindowSurface(window);
}

// Turns one SDL event into messages of the main window. Events of other
// windows (the text dialog) are left to their own loop.
static void Translate(const SDL_Event& e) {
    switch (e.type) {
    case SDL_MOUSEMOTION:
        if (!Desktop.Modal && IsMainWindow(e.motion.windowID) && e.motion.x >= 0 && e.motion.y >= 0 &&
            e.motion.x < Desktop.ClientWidth && e.motion.y < Desktop.ClientHeight)
            Post(MessageMouseMove, 0, (intptr_t)(((uint32_t)e.motion.y << 16) | ((uint32_t)e.motion.x & 0xFFFF)));
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (!Desktop.Modal && IsMainWindow(e.button.windowID) && e.button.button < sizeof Desktop.ButtonPressed)
            Desktop.ButtonPressed[e.button.button] = 1;
        break;
    case SDL_KEYDOWN:
        if (!Desktop.Modal && IsMainWindow(e.key.windowID) && !e.key.repeat &&
            e.key.keysym.scancode < SDL_NUM_SCANCODES)
            Desktop.KeyPressed[e.key.keysym.scancode] = 1;
        break;
    case SDL_WINDOWEVENT:
        if (!IsMainWindow(e.window.windowID)) break;
        if (e.window.event == SDL_WINDOWEVENT_CLOSE && !Desktop.Modal) Post(MessageClose, 0, 0);
        // The window keeps its last picture; show it again after exposure.
        if (e.window.event == SDL_WINDOWEVENT_EXPOSED) SDL_UpdateWindowSurface(Desktop.Window);
        break;
    case SDL_QUIT:
        if (Desktop.Window) Post(MessageClose, 0, 0);
        break;
    }
}

static void PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Translate(e);
}

// Takes the next event, waiting up to timeout milliseconds for one. The wait
// polls in short pauses rather than sleeping in SDL's own wait: while a
// thread sleeps there, SDL wakes it by sending an X event to the window that
// had the keyboard, and when that was a dialog window destroyed meanwhile,
// the send fails with BadWindow.
constexpr int PollPause = 5;  // milliseconds

static int NextEvent(SDL_Event* e, int timeout) {
    for (int waited = 0;; waited += PollPause) {
        if (SDL_PollEvent(e)) return 1;
        if (waited >= timeout) return 0;
        SDL_Delay(PollPause);
    }
}

// ---------------------------------------------------------------- X

#if defined(SDL_VIDEO_DRIVER_X11)
// An X error (a request about a window that has just gone, say) is reported
// and ignored: the default handler ends the program, and with it the
// player's unsaved work.
static int ReportXError(Display* display, XErrorEvent* error) {
    static int reported;
    if (reported < 10) {
        ++reported;
        char text[160];
        XGetErrorText(display, error->error_code, text, sizeof text);
        fprintf(stderr, "X error ignored: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                error->minor_code, error->resourceid);
    }
    return 0;
}
#endif

static void IgnoreXErrors() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && strcmp(driver, "x11") == 0) XSetErrorHandler(ReportXError);
#endif
}

// Under X, SDL opens Xlib's input method when the video starts, and Xlib then
// parses the locale's whole compose table (half a megabyte of text): about
// half of what the program does before its first frame. Xlib keeps a
// compiled copy of the table, checked against the table file, in a folder
// given to it, and reads that copy instead when it is there. Unless the
// user has chosen such a folder (XCOMPOSECACHE, or the ~/.compose-cache Xlib
// looks for by itself), the program offers one of its own in the user's
// cache folder. The table, and with it the text typed into the dialog, is
// the same either way; Xlib uses the folder only for ordinary users.
static void OfferComposeCache() {
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* home = getenv("HOME");
    // Xlib's own conditions for using the folder.
    if (geteuid() == 0 || getuid() != geteuid() || getgid() != getegid()) return;
    if (getenv("XCOMPOSECACHE") || !home || home[0] != '/') return;
    char folder[PATH_MAX];
    struct stat info;
    int length = snprintf(folder, sizeof folder, "%s/.compose-cache", home);
    if (length < 0 || (size_t)length >= sizeof folder || stat(folder, &info) == 0) return;
    const char* cache = getenv("XDG_CACHE_HOME");
    const int own = cache && cache[0] == '/';
    length = own ? snprintf(folder, sizeof folder, "%s", cache) : snprintf(folder, sizeof folder, "%s/.cache", home);
    if (length < 0 || (size_t)length + sizeof "/rosterdesk" > sizeof folder) return;
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) return;
    strcat(folder, "/rosterdesk");
    if (mkdir(folder, 0700) != 0 && errno != EEXIST) return;
    // Xlib reads "FOLDER=NAME" as a folder and a name: a folder with "=" in
    // its path cannot be given.
    if (!strchr(folder, '=')) setenv("XCOMPOSECACHE", folder, 0);
#endif
}

// Sets a window's title. SDL writes the UTF-8 title property right, but the
// legacy one (read by window lists, task bars and tools that find windows by
// name) as the UTF-8 bytes typed as Latin-1, or converted to the locale's
// character set, which cannot hold Japanese in most locales. Under X the
// legacy properties are written again as compound text, which holds the
// Japanese title whatever the locale.
static void SetTitle(SDL_Window* window, const char* utf8) {
    SDL_SetWindowTitle(window, utf8);
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    char* list[] = {const_cast<char*>(utf8)};
    XTextProperty property;
    // A positive result counts characters that had to be replaced; the
    // property is made all the same.
    if (Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &property) < 0) return;
    XSetWMName(info.info.x11.display, info.info.x11.window, &property);
    XSetWMIconName(info.info.x11.display, info.info.x11.window, &property);
    XFree(property.value);
    XFlush(info.info.x11.display);
#endif
}

// ---------------------------------------------------------------- main window

int PlatformRegisterWindowClass(const char* className, PlatformWindowProcedure procedure) {
    if (!className || !procedure || Desktop.ClassRegistered) return 0;
    Desktop.ClassRegistered = 1;
    Desktop.Procedure = procedure;
    return 1;
}

int PlatformCreateMainWindow(int x, int y, int clientWidth, int clientHeight) {
    if (!Desktop.ClassRegistered || Desktop.Window || clientWidth <= 0 || clientHeight <= 0) return 0;
    if (!Desktop.VideoReady) {
        // Closing the last window must reach the program as a close request,
        // and the mouse is not captured while a button is held.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        OfferComposeCache();
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return 0;
        // Under X, the plain software framebuffer: otherwise SDL may back the
        // window with GL, which makes the window twice, loads a GL stack,
        // delays the first frame and costs far more memory and time per
        // frame. (Other video drivers may have no plain framebuffer at all.)
        // SDL reads the hint when the window's surface is first made.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && strcmp(driver, "x11") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        IgnoreXErrors();
        Desktop.VideoReady = 1;
    }
    Desktop.Window = SDL_CreateWindow("", x, y, clientWidth, clientHeight, SDL_WINDOW_HIDDEN);
    if (!Desktop.Window) return 0;
    Desktop.WindowId = SDL_GetWindowID(Desktop.Window);
    Desktop.ClientWidth = clientWidth;
    Desktop.ClientHeight = clientHeight;
    // Text input is wanted only in the text dialog.
    SDL_StopTextInput();
    return 1;
}

// Shows the window; it is invalid then, so its first message is a paint.
void PlatformShowMainWindow() {
    if (!Desktop.Window) return;
    SDL_ShowWindow(Desktop.Window);
    Post(MessagePaint, 0, 0);
}

void PlatformSetWindowTitle(const char* title) {
    if (!Desktop.Window || !title) return;
    char utf8[512];
    Cp932ToUtf8(title, strlen(title), utf8, sizeof utf8);
    SetTitle(Desktop.Window, utf8);
}

int PlatformPeekMessage() {
    PumpEvents();
    // Without a window nothing can arrive any more: report the end.
    return QueuePending(&Desktop.Queue) || (!Desktop.Window && Desktop.ClassRegistered);
}

int PlatformGetMessage(PlatformMessage* message) {
    PlatformMessage scratch;
    if (!message) message = &scratch;
    for (;;) {
        PumpEvents();
        int taken = QueueTake(&Desktop.Queue, Desktop.Window != nullptr, message);
        if (taken >= 0) return taken;
        SDL_Event e;
        if (NextEvent(&e, 100)) Translate(e);
    }
}

void PlatformDispatchMessage(const PlatformMessage* message) {
    if (!message || !Desktop.Window || !Desktop.Procedure || message->Message == MessageQuit) return;
    Desktop.Procedure(message->Message, message->WParam, message->LParam);
}

intptr_t PlatformDefaultWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    (void)wParam;
    (void)lParam;
    if (message == MessageClose && Desktop.Window) {
        // The destroy message reaches the procedure while the window still
        // exists, then the window goes.
        if (Desktop.Procedure) Desktop.Procedure(MessageDestroy, 0, 0);
        SDL_DestroyWindow(Desktop.Window);
        Desktop.Window = nullptr;
        Desktop.WindowId = 0;
    }
    return 0;
}

void PlatformPostQuitMessage(int exitCode) {
    QueuePostQuit(&Desktop.Queue, exitCode);
}

void PlatformInvalidateWindow() {}
void PlatformBeginPaint() {}

void PlatformPresent(SurfaceHandle source, int width, int height) { ShowSurface(Desktop.Window, source, width, height); }

void PlatformEndPaint() {}

// ---------------------------------------------------------------- keys

// Down now, or pressed since the last look (which the look uses up).
static int Held(const Uint8* keys, SDL_Scancode code) {
    if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return 0;
    int pressed = Desktop.KeyPressed[code];
    Desktop.KeyPressed[code] = 0;
    return keys[code] || pressed;
}

int PlatformKeyDown(int virtualKey) {
    PumpEvents();
    if (virtualKey == KeyLButton || virtualKey == KeyRButton || virtualKey == 0x04) {
        // A button counts as down when SDL saw it go down in the window and
        // the pointer's device has it down now. SDL alone can hold a button
        // down for good when its release never reached the window (a window
        // manager may take it, for one, while a dialog is being shown), and
        // the device alone would count presses in other programs' windows.
        Uint32 buttons = SDL_GetMouseState(nullptr, nullptr) & SDL_GetGlobalMouseState(nullptr, nullptr);
        int button = virtualKey == KeyLButton ? SDL_BUTTON_LEFT : virtualKey == KeyRButton ? SDL_BUTTON_RIGHT
                                                                                            : SDL_BUTTON_MIDDLE;
        int pressed = Desktop.ButtonPressed[button];
        Desktop.ButtonPressed[button] = 0;
        return (buttons & SDL_BUTTON(button)) != 0 || pressed;
    }
    const Uint8* keys = SDL_GetKeyboardState(nullptr);
    // Letters and digits follow the keyboard layout, as virtual keys do.
    if (virtualKey >= KeyLetterA && virtualKey <= KeyLetterA + 25)
        return Held(keys, SDL_GetScancodeFromKey((SDL_Keycode)(SDLK_a + (virtualKey - KeyLetterA))));
    if (virtualKey >= KeyDigit0 && virtualKey <= KeyDigit0 + 9)
        return Held(keys, SDL_GetScancodeFromKey((SDL_Keycode)(SDLK_0 + (virtualKey - KeyDigit0))));
    if (virtualKey >= 0x70 && virtualKey <= 0x7B)  // F1..F12
        return Held(keys, (SDL_Scancode)(SDL_SCANCODE_F1 + (virtualKey - 0x70)));
    switch (virtualKey) {
    case KeyBack: return Held(keys, SDL_SCANCODE_BACKSPACE);
    case 0x09: return Held(keys, SDL_SCANCODE_TAB);
    case KeyReturn: return Held(keys, SDL_SCANCODE_RETURN) | Held(keys, SDL_SCANCODE_KP_ENTER);
    case 0x10: return Held(keys, SDL_SCANCODE_LSHIFT) | Held(keys, SDL_SCANCODE_RSHIFT);
    case KeyControl: return Held(keys, SDL_SCANCODE_LCTRL) | Held(keys, SDL_SCANCODE_RCTRL);
    case 0x12: return Held(keys, SDL_SCANCODE_LALT) | Held(keys, SDL_SCANCODE_RALT);
    case KeyEscape: return Held(keys, SDL_SCANCODE_ESCAPE);
    case KeySpace: return Held(keys, SDL_SCANCODE_SPACE);
    case KeyLeft: return Held(keys, SDL_SCANCODE_LEFT);
    case KeyUp: return Held(keys, SDL_SCANCODE_UP);
    case KeyRight: return Held(keys, SDL_SCANCODE_RIGHT);
    case KeyDown: return Held(keys, SDL_SCANCODE_DOWN);
    case 0x2D: return Held(keys, SDL_SCANCODE_INSERT);
    case 0x2E: return Held(keys, SDL_SCANCODE_DELETE);
    case KeyOemMinus: return Held(keys, SDL_SCANCODE_MINUS);
    }
    return 0;
}

void PlatformSleep(int milliseconds) {
    if (milliseconds > 0) SDL_Delay((Uint32)milliseconds);
}

// ---------------------------------------------------------------- text dialog

// The "入力" dialog: a text field with OK and キャンセル, drawn with the
// software surfaces into a small window of its own that is modal for the
// main window. Keyboard text and IME composition come through SDL text input.
constexpr int DialogWidth = 360;
constexpr int DialogHeight = 72;

struct DialogRect {
    int X, Y, W, H;
    int Contains(int x, int y) const { return x >= X && y >= Y && x < X + W && y < Y + H; }
};

static const DialogRect FieldRect = {10, 11, 250, 22};
static const DialogRect OkRect = {270, 11, 80, 22};
static const DialogRect CancelRect = {270, 39, 80, 22};

static void FrameBox(SurfaceHandle s, const DialogRect& r, uint32_t fill, uint32_t border) {
    PlatformDrawLine(s, r.X, r.Y, r.X, r.Y, border);  // selects the pen only
    PlatformFillRectangle(s, r.X, r.Y, r.X + r.W, r.Y + r.H, fill);
}

static void DialogButton(SurfaceHandle s, FontHandle font, const DialogRect& r, const char* label, int hot,
                         int isDefault) {
    uint32_t border = hot || isDefault ? MakeColour(0, 120, 215) : MakeColour(173, 173, 173);
    FrameBox(s, r, hot ? MakeColour(229, 241, 251) : MakeColour(225, 225, 225), border);
    if (isDefault) {
        DialogRect inner = {r.X + 1, r.Y + 1, r.W - 2, r.H - 2};
        PlatformDrawLine(s, inner.X, inner.Y, inner.X + inner.W - 1, inner.Y, border);
        PlatformDrawLine(s, inner.X + inner.W - 1, inner.Y, inner.X + inner.W - 1, inner.Y + inner.H - 1, border);
        PlatformDrawLine(s, inner.X + inner.W - 1, inner.Y + inner.H - 1, inner.X, inner.Y + inner.H - 1, border);
        PlatformDrawLine(s, inner.X, inner.Y + inner.H - 1, inner.X, inner.Y, border);
    }
    int bytes = (int)strlen(label);
    PlatformSetTextColour(s, 0);
    PlatformTextOut(s, r.X + (r.W - SoftTextWidth(font, bytes)) / 2, r.Y + (r.H - SoftFontHeight(font)) / 2, label,
                    bytes);
}

// The field: the text with the input method's composition at the caret
// (underlined), the selection inverted, and the caret. The view scrolls so
// that the caret stays in sight.
static void DrawDialog(SurfaceHandle s, SurfaceHandle field, FontHandle font, const LineEdit& edit,
                       const char* composing, int hot) {
    FrameBox(s, {-1, -1, DialogWidth + 2, DialogHeight + 2}, MakeColour(240, 240, 240), 0);
    FrameBox(s, FieldRect, MakeColour(255, 255, 255), MakeColour(122, 122, 122));

    char composition[256];
    int compositionBytes = (int)Utf8ToCp932(composing, strlen(composing), composition, sizeof composition);
    int from, to;
    LineEditSelection(&edit, &from, &to);
    if (compositionBytes > 0) from = to = edit.Caret;
    int caretWidth = SoftTextWidth(font, edit.Caret), compositionWidth = SoftTextWidth(font, compositionBytes);
    int room = FieldRect.W - 8;
    int shift = caretWidth + compositionWidth > room ? caretWidth + compositionWidth - room : 0;

    // Text is drawn into the field's own surface so that it is cut at the field.
    PlatformCopy(field, 0, 0, FieldRect.W - 2, FieldRect.H - 2, s, FieldRect.X + 1, FieldRect.Y + 1);
    int fx = 3 - shift, fy = (FieldRect.H - SoftFontHeight(font)) / 2 - 1;
    int afterCaret = fx + caretWidth + compositionWidth;  // where the text after the caret starts
    PlatformSetTextColour(field, 0);
    PlatformTextOut(field, fx, fy, edit.Text, edit.Caret);
    PlatformTextOut(field, afterCaret, fy, edit.Text + edit.Caret, edit.Length - edit.Caret);
    if (from != to) {
        int left = fx + SoftTextWidth(font, from), width = SoftTextWidth(font, to - from);
        PlatformDrawLine(field, left, fy, left, fy, MakeColour(0, 120, 215));  // selects the pen only
        PlatformFillRectangle(field, left, fy - 1, left + width, fy + SoftFontHeight(font) + 1,
                              MakeColour(0, 120, 215));
        PlatformSetTextColour(field, MakeColour(255, 255, 255));
        PlatformTextOut(field, left, fy, edit.Text + from, to - from);
    }
    if (compositionBytes > 0) {
        int at = fx + caretWidth;
        PlatformSetTextColour(field, MakeColour(0, 0, 160));
        PlatformTextOut(field, at, fy, composition, compositionBytes);
        int underline = fy + SoftFontHeight(font);
        PlatformDrawLine(field, at, underline, at + compositionWidth, underline, MakeColour(0, 0, 160));
    }
    int caret = afterCaret;
    PlatformDrawLine(field, caret, fy - 1, caret, fy + SoftFontHeight(font) + 1, 0);
    PlatformCopy(s, FieldRect.X + 1, FieldRect.Y + 1, FieldRect.W - 2, FieldRect.H - 2, field, 0, 0);
    DialogButton(s, font, OkRect, "OK", hot == 1, 1);
    DialogButton(s, font, CancelRect, "キャンセル", hot == 2, 0);
}

static int ButtonAt(int x, int y) { return OkRect.Contains(x, y) ? 1 : CancelRect.Contains(x, y) ? 2 : 0; }

// Puts UTF-8 text from the keyboard, the input method or the clipboard into
// the field at the caret, as far as the limit allows.
static void InsertUtf8(LineEdit* edit, const char* text) {
    char cp932[LineEditCapacity];
    size_t bytes = Utf8ToCp932(text, strlen(text), cp932, sizeof cp932);
    LineEditInsert(edit, cp932, (int)bytes);
}

// The selection onto the clipboard, as UTF-8.
static void CopySelection(const LineEdit& edit) {
    int from, to;
    LineEditSelection(&edit, &from, &to);
    if (from == to) return;
    char text[LineEditCapacity * 3];
    Cp932ToUtf8(edit.Text + from, (size_t)(to - from), text, sizeof text);
    SDL_SetClipboardText(text);
}

static void PasteClipboard(LineEdit* edit) {
    if (!SDL_HasClipboardText()) return;
    char* text = SDL_GetClipboardText();
    if (text) InsertUtf8(edit, text);
    SDL_free(text);
}

// The editing keys of a single-line field. Returns 1 when the key was one.
static int EditKey(LineEdit* edit, const SDL_Keysym& key) {
    int shift = (key.mod & KMOD_SHIFT) != 0, control = (key.mod & KMOD_CTRL) != 0;
    switch (key.sym) {
    case SDLK_LEFT: LineEditPress(edit, LineEditLeft, shift); return 1;
    case SDLK_RIGHT: LineEditPress(edit, LineEditRight, shift); return 1;
    case SDLK_HOME: LineEditPress(edit, LineEditHome, shift); return 1;
    case SDLK_END: LineEditPress(edit, LineEditEnd, shift); return 1;
    case SDLK_BACKSPACE: LineEditPress(edit, LineEditBackspace, 0); return 1;
    case SDLK_DELETE:
        if (shift) CopySelection(*edit);  // Shift+Delete cuts
        LineEditPress(edit, LineEditDelete, 0);
        return 1;
    case SDLK_INSERT:
        if (shift) PasteClipboard(edit);
        if (control) CopySelection(*edit);
        return 1;
    }
    if (!control) return 0;
    switch (key.sym) {
    case SDLK_a: LineEditPress(edit, LineEditSelectAll, 0); return 1;
    case SDLK_c: CopySelection(*edit); return 1;
    case SDLK_x: {
        int from, to;
        LineEditSelection(edit, &from, &to);
        CopySelection(*edit);
        if (from != to) LineEditPress(edit, LineEditDelete, 0);
        return 1;
    }
    case SDLK_v: PasteClipboard(edit); return 1;
    }
    return 0;
}

// The mouse buttons the pointer's device holds down now.
static Uint32 ButtonsHeld() {
    return SDL_GetGlobalMouseState(nullptr, nullptr) & (SDL_BUTTON_LMASK | SDL_BUTTON_MMASK | SDL_BUTTON_RMASK);
}

int PlatformTextDialog(char* buffer, int limit) {
    if (!buffer || limit <= 0 || !Desktop.VideoReady) return 0;
    Desktop.Modal = 1;
    // The click that opened the dialog is usually still held. Its release is
    // awaited here, in the main window, where SDL sees it: once the dialog
    // window is shown, a window manager may take that release away, and SDL
    // would then hold the button down for good, so that the next click after
    // the dialog (or on its own OK) would do nothing.
    for (int waited = 0; waited < 3000 && ButtonsHeld(); waited += PollPause) {
        PumpEvents();
        SDL_Delay(PollPause);
    }
    PumpEvents();

    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (Desktop.Window) SDL_GetWindowPosition(Desktop.Window, &x, &y);
    char title[64];
    Cp932ToUtf8("入力", strlen("入力"), title, sizeof title);
    SDL_Window* window = SDL_CreateWindow(title, x, y, DialogWidth, DialogHeight, SDL_WINDOW_HIDDEN);
    SurfaceHandle canvas = window ? PlatformCreateSurface(DialogWidth, DialogHeight) : nullptr;
    SurfaceHandle field = canvas ? PlatformCreateSurface(FieldRect.W - 2, FieldRect.H - 2) : nullptr;
    FontHandle font = field ? PlatformCreateFont("MS UI Gothic", 12) : nullptr;
    if (!font) {
        PlatformReleaseSurface(field);
        PlatformReleaseSurface(canvas);
        if (window) SDL_DestroyWindow(window);
        Desktop.Modal = 0;
        return 0;
    }
    SetTitle(window, title);
    PlatformSelectFont(canvas, font);
    PlatformSetTransparentText(canvas);
    PlatformSelectFont(field, font);
    PlatformSetTransparentText(field);
    if (Desktop.Window) SDL_SetWindowModalFor(window, Desktop.Window);
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    uint32_t id = SDL_GetWindowID(window);
    SDL_StartTextInput();

    LineEdit edit;
    LineEditStart(&edit, limit - 1);
    char composing[256] = "";
    int hot = 0, pressed = 0, heldKey = 0, result = 0, shownCaret = -1;
    while (result == 0) {
        DrawDialog(canvas, field, font, edit, composing, hot);
        ShowSurface(window, canvas, DialogWidth, DialogHeight);
        if (shownCaret != edit.Caret) {
            // The input method shows its candidates at the caret.
            shownCaret = edit.Caret;
            int caretX = FieldRect.X + 4 + SoftTextWidth(font, edit.Caret);
            if (caretX > FieldRect.X + FieldRect.W - 4) caretX = FieldRect.X + FieldRect.W - 4;
            SDL_Rect inputRect = {caretX, FieldRect.Y, 1, FieldRect.H};
            SDL_SetTextInputRect(&inputRect);
        }
        SDL_Event e;
        if (!NextEvent(&e, 100)) continue;
        do {
            switch (e.type) {
            case SDL_TEXTINPUT:
                if (e.text.windowID == id) InsertUtf8(&edit, e.text.text);
                composing[0] = 0;
                break;
            case SDL_TEXTEDITING:
                if (e.edit.windowID == id) snprintf(composing, sizeof composing, "%s", e.edit.text);
                break;
            case SDL_KEYDOWN:
                // While the input method composes, its keys are its own.
                if (e.key.windowID != id || composing[0]) break;
                if (EditKey(&edit, e.key.keysym)) break;
                // Enter and Esc act when they are released, so that none is
                // still down when the program reads the keyboard again.
                if (!e.key.repeat && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                                      e.key.keysym.sym == SDLK_ESCAPE))
                    heldKey = e.key.keysym.sym;
                break;
            case SDL_KEYUP:
                if (e.key.windowID != id || e.key.keysym.sym != heldKey) break;
                result = heldKey == SDLK_ESCAPE ? AnswerCancel : AnswerOk;
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.windowID == id) hot = ButtonAt(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                    pressed = ButtonAt(e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT && pressed &&
                    pressed == ButtonAt(e.button.x, e.button.y))
                    result = pressed == 1 ? AnswerOk : AnswerCancel;
                pressed = 0;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_CLOSE) result = AnswerCancel;
                if (IsMainWindow(e.window.windowID)) Translate(e);
                break;
            case SDL_QUIT:
                // Asked to end while the dialog is open: cancel, then close.
                result = AnswerCancel;
                Translate(e);
                break;
            }
        } while (result == 0 && SDL_PollEvent(&e));
    }

    SDL_StopTextInput();
    SDL_DestroyWindow(window);
    // What the main window was given while the dialog was open is dropped.
    PumpEvents();
    Desktop.Modal = 0;
    PlatformReleaseFont(font);
    PlatformReleaseSurface(field);
    PlatformReleaseSurface(canvas);
    if (Desktop.Window) SDL_RaiseWindow(Desktop.Window);
    if (result != AnswerOk) return AnswerCancel;
    size_t keep = Cp932FitLength(edit.Text, (size_t)edit.Length, (size_t)limit - 1);
    memcpy(buffer, edit.Text, keep);
    buffer[keep] = 0;
    return AnswerOk;
}

// ---------------------------------------------------------------- message boxes

// A message box is drawn in the main window itself, over the picture it
// shows, with the surfaces' own font, and runs a modal loop there. The
// desktop's own boxes draw with fonts of the X server: where it has none
// (a bare X server, many current desktops) they fail to open at all, and
// where it has only Western ones the Japanese text is unreadable, so a
// question would silently take its default answer.
constexpr int BoxLineLimit = 20;
constexpr int BoxMargin = 16;       // around the text and the buttons
constexpr int BoxCaptionHeight = 22;
constexpr int BoxLineHeight = 18;
constexpr int BoxButtonWidth = 80;
constexpr int BoxButtonHeight = 24;
constexpr int BoxButtonGap = 12;

struct BoxLine {
    const char* At;
    int Bytes;
};

struct BoxLayout {
    DialogRect Frame;
    DialogRect Buttons[2];
    int ButtonCount;
    BoxLine Lines[BoxLineLimit];
    int LineCount;
};

// Breaks the text at its line ends and wherever a line is wider than the
// window allows (never inside a double-byte character), and places the box
// and its buttons in the middle of the window.
static BoxLayout LayOutBox(const char* text, FontHandle font, int buttonCount) {
    BoxLayout b;
    memset(&b, 0, sizeof b);
    int half = SoftTextWidth(font, 1) > 0 ? SoftTextWidth(font, 1) : 7;
    int widest = 0;
    int maxBytes = (Desktop.ClientWidth - 4 * BoxMargin) / half;
    if (maxBytes < 2) maxBytes = 2;
    for (const char* at = text; *at && b.LineCount < BoxLineLimit;) {
        size_t length = strcspn(at, "\r\n");
        size_t keep = Cp932FitLength(at, length, (size_t)maxBytes);
        if (keep == 0 && length > 0) keep = 1;  // a stray lead byte still moves on
        b.Lines[b.LineCount++] = {at, (int)keep};
        if (SoftTextWidth(font, (int)keep) > widest) widest = SoftTextWidth(font, (int)keep);
        at += keep;
        if (keep == length) {
            if (*at == '\r') ++at;
            if (*at == '\n') ++at;
        }
    }
    int buttonsWidth = buttonCount * BoxButtonWidth + (buttonCount - 1) * BoxButtonGap;
    int width = (widest > buttonsWidth ? widest : buttonsWidth) + 2 * BoxMargin;
    if (width < 240) width = 240;
    int lines = b.LineCount > 0 ? b.LineCount : 1;
    int height = BoxCaptionHeight + BoxMargin + lines * BoxLineHeight + BoxMargin + BoxButtonHeight + BoxMargin;
    b.Frame = {(Desktop.ClientWidth - width) / 2, (Desktop.ClientHeight - height) / 2, width, height};
    int buttonX = b.Frame.X + (width - buttonsWidth) / 2;
    int buttonY = b.Frame.Y + height - BoxMargin - BoxButtonHeight;
    b.ButtonCount = buttonCount;
    for (int i = 0; i < buttonCount; ++i)
        b.Buttons[i] = {buttonX + i * (BoxButtonWidth + BoxButtonGap), buttonY, BoxButtonWidth, BoxButtonHeight};
    return b;
}

static int BoxButtonAt(const BoxLayout& b, int x, int y) {
    for (int i = 0; i < b.ButtonCount; ++i)
        if (b.Buttons[i].Contains(x, y)) return i + 1;
    return 0;
}

static void DrawBox(SurfaceHandle canvas, SurfaceHandle picture, FontHandle font, const BoxLayout& b,
                    const char* caption, const char* const* labels, int hot, int focus) {
    PlatformCopy(canvas, 0, 0, Desktop.ClientWidth, Desktop.ClientHeight, picture, 0, 0);
    const DialogRect& f = b.Frame;
    FrameBox(canvas, f, MakeColour(240, 240, 240), MakeColour(100, 100, 100));
    FrameBox(canvas, {f.X, f.Y, f.W, BoxCaptionHeight}, MakeColour(0, 0, 128), MakeColour(100, 100, 100));
    int textTop = (BoxCaptionHeight - SoftFontHeight(font)) / 2;
    PlatformSetTextColour(canvas, MakeColour(255, 255, 255));
    PlatformTextOut(canvas, f.X + 8, f.Y + textTop, caption, (int)strlen(caption));
    PlatformSetTextColour(canvas, 0);
    for (int i = 0; i < b.LineCount; ++i)
        PlatformTextOut(canvas, f.X + BoxMargin, f.Y + BoxCaptionHeight + BoxMargin + i * BoxLineHeight, b.Lines[i].At,
                        b.Lines[i].Bytes);
    for (int i = 0; i < b.ButtonCount; ++i) DialogButton(canvas, font, b.Buttons[i], labels[i], hot == i + 1, focus == i + 1);
}

// The picture the window shows now, as a surface (null if it cannot be had).
static SurfaceHandle WindowPicture() {
    SDL_Surface* shown = SDL_GetWindowSurface(Desktop.Window);
    SurfaceHandle picture = shown ? PlatformCreateSurface(Desktop.ClientWidth, Desktop.ClientHeight) : nullptr;
    if (!picture) return nullptr;
    int width = shown->w < Desktop.ClientWidth ? shown->w : Desktop.ClientWidth;
    int height = shown->h < Desktop.ClientHeight ? shown->h : Desktop.ClientHeight;
    SDL_LockSurface(shown);
    SDL_ConvertPixels(width, height, shown->format->format, shown->pixels, shown->pitch, SDL_PIXELFORMAT_XRGB8888,
                      picture->Pixels, picture->Width * 4);
    SDL_UnlockSurface(shown);
    return picture;
}

// The modal loop of a box drawn in the main window. Enter or Space takes the
// focused button (the first one at first), Escape the last one, Y and N the
// answers of a question; keys act when they are released, so that none is
// still down when the program reads the keyboard again. Closing the window
// answers as Escape does and then closes it. 0 when the box cannot be drawn.
static int BoxInWindow(const char* text, const char* caption, int yesNo) {
    if (!Desktop.Window) return 0;
    FontHandle font = PlatformCreateFont("ＭＳ ゴシック", 14);
    SurfaceHandle picture = font ? WindowPicture() : nullptr;
    SurfaceHandle canvas = picture ? PlatformCreateSurface(Desktop.ClientWidth, Desktop.ClientHeight) : nullptr;
    if (!canvas) {
        PlatformReleaseSurface(picture);
        PlatformReleaseFont(font);
        return 0;
    }
    PlatformSelectFont(canvas, font);
    PlatformSetTransparentText(canvas);
    const char* const okLabels[] = {"OK"};
    const char* const yesNoLabels[] = {"はい", "いいえ"};
    const char* const* labels = yesNo ? yesNoLabels : okLabels;
    const int okAnswers[] = {AnswerOk};
    const int yesNoAnswers[] = {AnswerYes, AnswerNo};
    const int* answers = yesNo ? yesNoAnswers : okAnswers;
    BoxLayout layout = LayOutBox(text, font, yesNo ? 2 : 1);
    SDL_RaiseWindow(Desktop.Window);

    int hot = 0, pressed = 0, focus = 1, heldKey = 0, answer = 0, closing = 0;
    int x, y;
    SDL_GetMouseState(&x, &y);
    hot = BoxButtonAt(layout, x, y);
    while (answer == 0) {
        DrawBox(canvas, picture, font, layout, caption, labels, hot, focus);
        ShowSurface(Desktop.Window, canvas, Desktop.ClientWidth, Desktop.ClientHeight);
        SDL_Event e;
        if (!NextEvent(&e, 100)) continue;
        do {
            int button = 0;  // 1-based button chosen by this event
            switch (e.type) {
            case SDL_MOUSEMOTION:
                if (IsMainWindow(e.motion.windowID)) hot = BoxButtonAt(layout, e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (IsMainWindow(e.button.windowID) && e.button.button == SDL_BUTTON_LEFT)
                    pressed = BoxButtonAt(layout, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (IsMainWindow(e.button.windowID) && e.button.button == SDL_BUTTON_LEFT && pressed &&
                    pressed == BoxButtonAt(layout, e.button.x, e.button.y))
                    button = pressed;
                pressed = 0;
                break;
            case SDL_KEYDOWN:
                if (!IsMainWindow(e.key.windowID) || e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_TAB || e.key.keysym.sym == SDLK_LEFT || e.key.keysym.sym == SDLK_RIGHT)
                    focus = focus % layout.ButtonCount + 1;
                else
                    heldKey = e.key.keysym.sym;
                break;
            case SDL_KEYUP:
                if (!IsMainWindow(e.key.windowID) || e.key.keysym.sym != heldKey) break;
                heldKey = 0;
                switch (e.key.keysym.sym) {
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                case SDLK_SPACE: button = focus; break;
                case SDLK_ESCAPE: button = layout.ButtonCount; break;
                case SDLK_y: button = yesNo ? 1 : 0; break;
                case SDLK_n: button = yesNo ? 2 : 0; break;
                }
                break;
            case SDL_WINDOWEVENT:
                if (IsMainWindow(e.window.windowID) && e.window.event == SDL_WINDOWEVENT_CLOSE) closing = 1;
                break;
            case SDL_QUIT:
                closing = 1;
                break;
            }
            if (closing) button = layout.ButtonCount;
            if (button) answer = answers[button - 1];
        } while (answer == 0 && SDL_PollEvent(&e));
    }
    // The box goes at once; the next frame draws the screen again.
    ShowSurface(Desktop.Window, picture, Desktop.ClientWidth, Desktop.ClientHeight);
    PlatformReleaseSurface(canvas);
    PlatformReleaseSurface(picture);
    PlatformReleaseFont(font);
    if (closing) Post(MessageClose, 0, 0);
    return answer;
}

// Without a main window the desktop's own box is the only way; where even
// that cannot open, the text goes to standard error.
static int DesktopBox(const char* text, const char* caption, int yesNo) {
    char message[1024], title[256], yes[32], no[32];
    Cp932ToUtf8(text, strlen(text), message, sizeof message);
    Cp932ToUtf8(caption, strlen(caption), title, sizeof title);
    Cp932ToUtf8("はい", strlen("はい"), yes, sizeof yes);
    Cp932ToUtf8("いいえ", strlen("いいえ"), no, sizeof no);
    const SDL_MessageBoxButtonData ok[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerOk, "OK"}};
    const SDL_MessageBoxButtonData yesNoButtons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, AnswerYes, yes},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, AnswerNo, no},
    };
    SDL_MessageBoxData data;
    memset(&data, 0, sizeof data);
    data.flags = SDL_MESSAGEBOX_INFORMATION;
    data.title = title;
    data.message = message;
    data.numbuttons = yesNo ? 2 : 1;
    data.buttons = yesNo ? yesNoButtons : ok;
    int answer = -1;
    if (SDL_ShowMessageBox(&data, &answer) == 0 && answer >= 0) return answer;
    fprintf(stderr, "%s%s%s\n", title, title[0] ? ": " : "", message);
    return yesNo ? AnswerNo : AnswerOk;
}

int PlatformMessageBox(const char* text, const char* caption, int buttons) {
    if (!text) text = "";
    if (!caption) caption = "";
    int yesNo = buttons == MessageBoxYesNo;
    Desktop.Modal = 1;
    int answer = BoxInWindow(text, caption, yesNo);
    if (answer == 0) answer = DesktopBox(text, caption, yesNo);
    // What the main window was given while the box was open is dropped.
    PumpEvents();
    Desktop.Modal = 0;
    return answer;
}
