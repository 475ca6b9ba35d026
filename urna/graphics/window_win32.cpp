// The graphics screen in a plain Windows window: the canvas as an 8-bit bitmap with the
// sixteen colours, blown up by whole pixels. Only this file knows the Windows window calls.
#include <windows.h>

#include <algorithm>

#include "common/console/windows_input.hpp"
#include "urna/graphics/palette.hpp"
#include "urna/graphics/window_screen.hpp"
#include "urna/graphics/window_shell.hpp"

namespace {

constexpr const wchar_t* kClassName = L"urna";
constexpr const wchar_t* kTitle = L"urna";

// The canvas's own layout as a bitmap header: 640 x 480, top row first, one byte per pixel
// holding the colour number, and the sixteen colours as its colour table.
struct Bitmap {
  BITMAPINFOHEADER header;
  RGBQUAD colours[colour::kCount];
};

Bitmap bitmapInfo() {
  Bitmap info{};
  info.header.biSize = sizeof info.header;
  info.header.biWidth = Canvas::kWidth;
  info.header.biHeight = -Canvas::kHeight;
  info.header.biPlanes = 1;
  info.header.biBitCount = 8;
  info.header.biCompression = BI_RGB;
  info.header.biClrUsed = colour::kCount;
  for (size_t c = 0; c < colour::kChannels.size(); ++c) {
    const colour::Channels& rgb = colour::kChannels[c];
    info.colours[c] = RGBQUAD{rgb.blue, rgb.green, rgb.red, 0};
  }
  return info;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);

bool registerClass(HINSTANCE instance) {
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered;
}

class Win32Window final : public WindowSide {
 public:
  Win32Window(HWND window, int scale) : window_(window), scale_(scale), bitmap_(bitmapInfo()) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Win32Window() override {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    // What is left of the window's messages goes with it.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  bool show(const Canvas& canvas) override {
    canvas_ = &canvas;
    answered_ = false;
    if (!shown_) {
      ShowWindow(window_, SW_SHOWNORMAL);
      SetForegroundWindow(window_);
      shown_ = true;
    }
    paint();
    return true;
  }

  // Takes the window's messages: true once a key came or the window is being closed.
  bool answered() override {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return answered_;
  }

  LRESULT handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        // Alt on its way to Alt-Tab, Shift, Ctrl and the like alone are no answer.
        if (!isModifierKey(static_cast<uint16_t>(w))) answered_ = true;
        return 0;
      case WM_CLOSE:  // the window goes with closegraph, not before
        answered_ = true;
        return 0;
      case WM_ERASEBKGND:
        return 1;
      case WM_PAINT: {
        PAINTSTRUCT paintStruct;
        HDC context = BeginPaint(window_, &paintStruct);
        draw(context);
        EndPaint(window_, &paintStruct);
        return 0;
      }
      default:
        return DefWindowProcW(window_, message, w, l);
    }
  }

 private:
  void paint() {
    HDC context = GetDC(window_);
    draw(context);
    ReleaseDC(window_, context);
    ValidateRect(window_, nullptr);
    GdiFlush();
  }

  // Each canvas pixel becomes a block of scale x scale screen pixels.
  void draw(HDC context) const {
    if (canvas_ == nullptr) return;
    SetStretchBltMode(context, COLORONCOLOR);
    StretchDIBits(context, 0, 0, Canvas::kWidth * scale_, Canvas::kHeight * scale_, 0, 0,
                  Canvas::kWidth, Canvas::kHeight, canvas_->data(),
                  reinterpret_cast<const BITMAPINFO*>(&bitmap_), DIB_RGB_COLORS, SRCCOPY);
  }

  HWND window_;
  int scale_;
  Bitmap bitmap_;
  const Canvas* canvas_ = nullptr;
  bool shown_ = false;
  bool answered_ = false;
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* side = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (side == nullptr) return DefWindowProcW(window, message, w, l);
  return side->handle(message, w, l);
}

}  // namespace

constinit const std::string_view kWhereTheGraphOpens =
    "Il grafico si apre in una finestra di Windows intitolata \"urna\", grande\n"
    "quanto lo schermo permette; dove la finestra non si può aprire è disegnato\n"
    "nella console. Un tasto, nella finestra o nella console, o la chiusura\n"
    "della finestra riporta al menu.\n";

std::unique_ptr<Screen> openWindowScreen(DrawingConsole& console) {
  // Pixels of the screen, not of a scaled desktop: the factor stays whole.
  SetProcessDPIAware();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!registerClass(instance)) return nullptr;
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, style, FALSE);
  const int frameWidth = frame.right - frame.left;
  const int frameHeight = frame.bottom - frame.top;
  RECT work{0, 0, Canvas::kWidth, Canvas::kHeight};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const int scale =
      windowScale(work.right - work.left - frameWidth, work.bottom - work.top - frameHeight);
  const int width = Canvas::kWidth * scale + frameWidth;
  const int height = Canvas::kHeight * scale + frameHeight;
  const int left = work.left + std::max(0L, (work.right - work.left - width) / 2);
  const int top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);
  HWND window = CreateWindowExW(0, kClassName, kTitle, style, left, top, width, height, nullptr,
                                nullptr, instance, nullptr);
  if (window == nullptr) return nullptr;
  return std::make_unique<WindowShell>(console, std::make_unique<Win32Window>(window, scale));
}
