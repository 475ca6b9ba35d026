// Speed of what surrounds the computation: a big table's rows printed to /dev/null on their
// own, the same choice's record written to /dev/null, and a whole run of the program that
// only leaves, from start to exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>

#include "common/results/results_sink.hpp"
#include "urna/campionamento.hpp"
#include "urna/registro.hpp"
#include "urna/tabelle/stampa.hpp"

extern char** environ;

namespace {

// Writes every text to /dev/null, as a run with its output thrown away does.
class AlNulla final : public Console {
 public:
  AlNulla() : fd_(open("/dev/null", O_WRONLY)) {}
  ~AlNulla() override { ::close(fd_); }
  void clearScreen() override {}
  void write(std::string_view text) override {
    if (::write(fd_, text.data(), text.size()) < 0) std::abort();
  }
  std::optional<std::string> readWord() override { return std::nullopt; }
  bool waitKey() override { return true; }

 private:
  int fd_;
};

// The means table of block samples of 10 from the square roots of 1 ... 28: 3,334,370 rows,
// almost every mean its own.
const Urna& radici() {
  static const Urna u = [] {
    Urna v;
    v.m = 28;
    v.n = 10;
    for (int i = 0; i < v.m; ++i) v.pop[i] = static_cast<float>(std::sqrt(i + 1.0));
    AlNulla console;
    if (!campioni::calcola(console, v, false)) std::abort();
    return v;
  }();
  return u;
}

void BM_StampaTabella(benchmark::State& state) {
  const Urna& u = radici();
  AlNulla console;
  for (auto _ : state)
    campioni::stampaTabella(console, "\n\n\tTabella medie", "Xm", u.matrix, u.num());
  state.SetItemsProcessed(state.iterations() * u.num());
}
BENCHMARK(BM_StampaTabella)->Unit(benchmark::kMillisecond);

// Every file of the record to /dev/null, as --esporta writes them.
class RecordAlNulla final : public ResultsSink {
 public:
  RecordAlNulla() : fd_(open("/dev/null", O_WRONLY)) {}
  ~RecordAlNulla() override { ::close(fd_); }
  void begin(std::string_view) override {}
  void add(std::string_view text) override {
    if (::write(fd_, text.data(), text.size()) < 0) std::abort();
  }
  void end() override {}

 private:
  int fd_;
};

void BM_RegistraCampionamento(benchmark::State& state) {
  const Urna& u = radici();
  RecordAlNulla sink;
  for (auto _ : state) campioni::registraCampionamento(sink, u, false);
  state.SetItemsProcessed(state.iterations() * u.num());
}
BENCHMARK(BM_RegistraCampionamento)->Unit(benchmark::kMillisecond);

// The program started with the menu choice 5 waiting on its input, its output to
// /dev/null; the time runs to its exit.
void BM_Avvio(benchmark::State& state) {
  char input[] = "/tmp/urna_bench_avvioXXXXXX";
  const int fd = mkstemp(input);
  if (fd < 0 || ::write(fd, "5\n", 2) != 2) std::abort();
  close(fd);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  char program[] = URNA_BINARY;
  char* argv[] = {program, nullptr};
  for (auto _ : state) {
    pid_t pid = 0;
    if (posix_spawn(&pid, program, &actions, nullptr, argv, environ) != 0) std::abort();
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::abort();
  }
  posix_spawn_file_actions_destroy(&actions);
  unlink(input);
}
BENCHMARK(BM_Avvio)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
