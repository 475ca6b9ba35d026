// The graphics screen in a plain Windows window: the canvas as an 8-bit bitmap with the
// sixteen colours, blown up by whole pixels. Only this file knows the Windows window calls.
#include <windows.h>

#include <algorithm>
#include <string>

#include "memory_screen.hpp"
#include "palette.hpp"
#include "window_screen.hpp"
#include "windows_input.hpp"

namespace {

// How long each look at the console lasts while the window waits for a key.
constexpr int kSliceMilliseconds = 20;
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
  for (int c = 0; c < colour::kCount; ++c) {
    const uint32_t rgb = colour::kRgb[static_cast<size_t>(c)];
    info.colours[c] = RGBQUAD{BYTE(rgb), BYTE(rgb >> 8), BYTE(rgb >> 16), 0};
  }
  return info;
}

std::string toUtf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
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

class WindowScreen final : public MemoryScreen {
 public:
  WindowScreen(Console& console, HWND window, int scale)
      : MemoryScreen(console), window_(window), scale_(scale), bitmap_(bitmapInfo()) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~WindowScreen() override { release(); }

  void initgraph(int16_t& driver, int16_t& mode) override {
    MemoryScreen::initgraph(driver, mode);
    if (window_ == nullptr) return;
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
    paint();
  }

  // A key in the window, closing the window, or a key in the console, whichever comes
  // first. When the console's input ends the run is over, as at any other key wait.
  bool waitKey() override {
    if (window_ == nullptr) return MemoryScreen::waitKey();
    answered_ = false;
    paint();
    return console().waitKeyOr([this] { return answeredInWindow(); }, kSliceMilliseconds) !=
           Console::Key::Ended;
  }

  void closegraph() override { release(); }

  // Takes the window's messages: true once a key came or the window is being closed.
  bool answeredInWindow() {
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

  std::optional<WindowPixels> pixels() const {
    if (window_ == nullptr) return std::nullopt;
    RECT client;
    GetClientRect(window_, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    wchar_t title[64] = {};
    GetWindowTextW(window_, title, 64);
    WindowPixels shown{toUtf8(title), width, height, {}};

    HDC source = GetDC(window_);
    HDC copy = CreateCompatibleDC(source);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP target = CreateDIBSection(copy, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool read = false;
    if (target != nullptr && bits != nullptr) {
      HGDIOBJ before = SelectObject(copy, target);
      read = BitBlt(copy, 0, 0, width, height, source, 0, 0, SRCCOPY) != 0;
      GdiFlush();
      const auto* pixel = static_cast<const uint32_t*>(bits);
      shown.rgb.assign(pixel, pixel + static_cast<size_t>(width) * height);
      for (uint32_t& value : shown.rgb) value &= 0xFFFFFF;
      SelectObject(copy, before);
    }
    if (target != nullptr) DeleteObject(target);
    DeleteDC(copy);
    ReleaseDC(window_, source);
    if (!read) return std::nullopt;
    return shown;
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
    SetStretchBltMode(context, COLORONCOLOR);
    StretchDIBits(context, 0, 0, Canvas::kWidth * scale_, Canvas::kHeight * scale_, 0, 0,
                  Canvas::kWidth, Canvas::kHeight, canvas().data(),
                  reinterpret_cast<const BITMAPINFO*>(&bitmap_), DIB_RGB_COLORS, SRCCOPY);
  }

  void release() {
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
    window_ = nullptr;
    // What is left of the window's messages goes with it.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }

  HWND window_;
  int scale_;
  Bitmap bitmap_;
  bool answered_ = false;
};

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  auto* screen = reinterpret_cast<WindowScreen*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (screen == nullptr) return DefWindowProcW(window, message, w, l);
  return screen->handle(message, w, l);
}

}  // namespace

bool windowBackendBuilt() {
  return true;
}

std::unique_ptr<Screen> openWindowScreen(Console& console) {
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
  return std::make_unique<WindowScreen>(console, window, scale);
}

std::optional<WindowPixels> windowPixels(const Screen& screen) {
  const auto* window = dynamic_cast<const WindowScreen*>(&screen);
  if (window == nullptr) return std::nullopt;
  return window->pixels();
}
