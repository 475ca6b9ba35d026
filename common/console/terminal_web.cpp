// The console's back end in WebAssembly: bytes come from and go to the host that started the
// program (the page's terminal through its worker, or node's standard input and output).
// The host does what a terminal's driver does (echo, line editing, the key-wait mode).
#include <emscripten.h>

#include <algorithm>
#include <climits>

#include "common/console/terminal.hpp"
#include "common/console/terminal_backend.hpp"
#include "common/console/terminal_core.hpp"

// The host's side, in JavaScript (web/worker.js lists what a host gives).
// Up to `size` bytes into `buffer`: how many, 0 when the time ran out first, -1 when the input
// has ended. A negative time waits for ever.
EM_JS(int, webRead, (char* buffer, int size, int milliseconds),
      { return Module.host.read(HEAPU8.subarray(buffer, buffer + size), milliseconds); });
// False when nobody can see the output any more.
EM_JS(int, webWrite, (const char* data, int size),
      { return Module.host.write(HEAPU8.slice(data, data + size)) ? 1 : 0; });
EM_JS(int, webIsTerminal, (), { return Module.host && Module.host.terminal ? 1 : 0; });
EM_JS(int, webColumns, (), { return Module.host.columns ? Module.host.columns() : 0; });
EM_JS(int, webRows, (), { return Module.host.rows ? Module.host.rows() : 0; });
// The key-wait mode: single key presses, no echo, no line editing.
EM_JS(void, webKeyMode, (int on), {
  if (Module.host.keyMode) Module.host.keyMode(on != 0);
});

namespace {

class WebBackend final : public TerminalBackend {
 public:
  WebBackend() : terminal_(webIsTerminal() != 0) {}

  Read read(char* into, size_t room, int milliseconds) override {
    const int got = webRead(into, static_cast<int>(std::min<size_t>(room, INT_MAX)), milliseconds);
    if (got > 0) return {Input::Bytes, static_cast<size_t>(got)};
    if (got == 0) return {Input::TimedOut, 0};
    return {Input::Ended, 0};
  }

  // The host tells only that the output has gone: its reader went away.
  std::error_code write(std::string_view bytes) override {
    for (size_t done = 0; done < bytes.size();) {
      const size_t part = std::min<size_t>(bytes.size() - done, INT_MAX);
      if (webWrite(bytes.data() + done, static_cast<int>(part)) == 0) {
        return std::make_error_code(std::errc::broken_pipe);
      }
      done += part;
    }
    return {};
  }

  bool inputIsTerminal() const override { return terminal_; }
  bool outputIsTerminal() const override { return terminal_; }
  std::optional<DrawingConsole::Size> size() const override {
    if (!terminal_) return std::nullopt;
    const int columns = webColumns();
    const int rows = webRows();
    if (columns <= 0 || rows <= 0) return std::nullopt;
    return DrawingConsole::Size{columns, rows};
  }

  bool enterKeyWait() override {
    if (!terminal_) return false;
    webKeyMode(1);
    return true;
  }
  void leaveKeyWait() override { webKeyMode(0); }

  // Nothing can end or stop the program behind the console's back here: closing the page's
  // program ends its input, and the page clears its terminal before the next one starts.
  void recordScreen(std::string_view, std::string_view) override {}

 private:
  const bool terminal_;
};

}  // namespace

const std::string_view kEndOfInputKeys = "Ctrl-D";
const std::string_view kAccentsNote = "Nella pagina le lettere accentate sono scritte in UTF-8.\n";

std::unique_ptr<DrawingConsole> openTerminalConsole() {
  return consoleOver(std::make_unique<WebBackend>());
}
