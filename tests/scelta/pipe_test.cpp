// The real decision program with standard input and output on pipes: the exact bytes it
// writes for a short run, and a run whose input ends half way through a problem.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace {

// The status stays -1 when no pipe can be made. WIFEXITED is false for -1, so the assertions on it
// then fail.
struct Outcome {
  std::string out;
  int status = -1;
  bool timedOut = false;
};

// Feeds the input through a pipe and collects standard output until the program ends,
// killing it if it has not ended within the time bound.
Outcome runPiped(const std::string& input, std::chrono::seconds bound = std::chrono::seconds(20)) {
  Outcome outcome;
  int in[2];
  int out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return outcome;
  const pid_t child = fork();
  if (child == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    // The child must drop its copy of in[1]: while it held a writing end of its own standard
    // input, it would never see the input end.
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    execl(SCELTA_BINARY, SCELTA_BINARY, static_cast<char*>(nullptr));
    // Reached only when the exec fails. _exit leaves out the exit handlers and stream flushing
    // that belong to the test process.
    _exit(127);
  }
  close(in[0]);
  // With the parent's writing end closed, read gives 0 once the program has ended, which is what
  // stops the loop.
  close(out[1]);
  // A blocking write could wait on a program that is itself waiting for its output to be read.
  fcntl(in[1], F_SETFL, O_NONBLOCK);
  signal(SIGPIPE, SIG_IGN);
  size_t sent = 0;
  // The loop polls in[1] only while bytes remain, so for empty input nothing else would close it
  // in time.
  if (input.empty()) close(in[1]);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      outcome.timedOut = true;
      kill(child, SIGKILL);
      break;
    }
    // poll skips a negative descriptor and leaves its revents at 0, so the write branch rests once
    // all the input is sent.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {sent < input.size() ? in[1] : -1, POLLOUT, 0}};
    if (poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    if (fds[1].revents != 0) {
      const ssize_t put = write(in[1], input.data() + sent, input.size() - sent);
      if (put > 0) sent += static_cast<size_t>(put);
      // A failed write also counts as finished. Setting sent to the full size keeps the descriptor
      // from being polled or closed a second time.
      if (put < 0 || sent == input.size()) {
        close(in[1]);
        sent = input.size();
      }
    }
    // Any event counts, not just POLLIN: a hang-up with no data left must also lead to the read
    // that returns 0.
    if (fds[0].revents != 0) {
      char buffer[4096];
      const ssize_t got = read(out[0], buffer, sizeof buffer);
      if (got <= 0) break;
      outcome.out.append(buffer, static_cast<size_t>(got));
    }
  }
  // Still open only if the loop ended early, by the time bound or because the output ended before
  // the input was taken.
  if (sent < input.size()) close(in[1]);
  close(out[0]);
  waitpid(child, &outcome.status, 0);
  return outcome;
}

const std::string kCls = "\x1b[H\x1b[2J";
const std::string kMenu =
    kCls +
    "\n\n\tSCELTA OPERATIVA\n\n\tPROGRAMMA DI PERASSI & BERTOCCI"
    "\n\n\n\n\t1.Inserisci gli eventi e le probabilità\n\t2.Problema di massimo"
    "\n\t3.Problema di minimo\n\t4.esci\n\tscelta: ";

// The sum is the one before event e is entered: with 0.5 and 0.5 the prompts show "0" for p(1) and
// "0.5" for p(2).
std::string probability(const std::string& somma, int e) {
  return "\n\n\tInserisci la probabilità degli eventi\n\nSomma delle probabilità = " + somma +
         "\n\tp(" + std::to_string(e) + "): ";
}

std::string payoff(int e, int a) {
  return "\n\n\tInserisci il valore\nEvento " + std::to_string(e) + " : Alternativa " +
         std::to_string(a) + " = " + kCls;
}

TEST(SceltaPipe, ShortRunWritesExactlyTheseBytes) {
  // Choice 3 comes before any data and is refused. Choice 1 then reads two events of 0.5 and
  // payoffs by event: 10 and 15, then 20 and 15. Alternative 1 has mean 0.5*10 + 0.5*20 = 15 and
  // deviation 5, alternative 2 has 15 and 0. In choice 2 the risk level 0 is asked for again and 1
  // is taken.
  const Outcome run = runPiped("3 1 2 0.5 0.5\n2 10 15 20 15\n2 0 1\n4\n");
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  const std::string count = "\n\tNB: 2<N<50 \n\tN: ";
  const std::string expected =
      kMenu + "\nDevi prima inserire gli eventi e le alterantive" + kMenu + kCls +
      "\n\n\tInserisci il numero degli eventi" + count + kCls + probability("0", 1) + kCls +
      probability("0.5", 2) + kCls + kCls + "\n\n\tInserisci quante alternative stai studiando" +
      count + kCls + payoff(1, 1) + payoff(1, 2) + payoff(2, 1) + payoff(2, 2) +
      "\n\n\tAlternativa 1 Media= 15 Scarto= 5\n\n\tAlternativa 2 Media= 15 Scarto= 0" + kMenu +
      "\n\tInserisci il livello massimo di rischio \nIl livello deve essere maggiore di 0"
      "\n\tInserisci il livello massimo di rischio " +
      kCls +
      "\n\n\tProblema di massimo\n\nPer il primo criterio di scelta : Alternativa 2"
      "\n\nPer il secondo criterio di scelta : Alternativa 2"
      "\n\nPer il terzo criterio di scelta : Alternativa 2" +
      kMenu + "\n\tGrazie e Arrivederci";
  EXPECT_EQ(run.out, expected);
}

TEST(SceltaPipe, InputEndingMidProblemEndsWithOneLineBreak) {
  // Choice 1, two events, p(1) = 0.5, then nothing: the input ends at the prompt for p(2), and the
  // program still exits with 0.
  const Outcome run = runPiped("1 2 0.5");
  ASSERT_FALSE(run.timedOut);
  ASSERT_TRUE(WIFEXITED(run.status));
  EXPECT_EQ(WEXITSTATUS(run.status), 0);
  EXPECT_EQ(run.out, kMenu + kCls + "\n\n\tInserisci il numero degli eventi\n\tNB: 2<N<50 \n\tN: " +
                         kCls + probability("0", 1) + kCls + probability("0.5", 2) + "\n");
}

}  // namespace
