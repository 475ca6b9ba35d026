// The transcript of --trascrizione over a scripted console: the plain dialogue with each
// typed word, nothing of the control sequences or the graph, and a file that fails.
#include "common/results/transcript.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/scripted_console.hpp"

namespace {

std::string contents(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    text.append(buffer, got);
  return text;
}

TEST(Transcript, KeepsThePlainDialogueAndTheTypedWords) {
  ScriptedConsole inner("4 tre");
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  TranscriptConsole console(inner, file);
  console.write("\n\tN: ");
  EXPECT_EQ(console.readWord(), "4");
  console.clearScreen();
  console.write("\x1b[1mgrassetto\x1b[0m\a e \x7f fine");
  console.progress(0.5);
  console.progressDone();
  EXPECT_TRUE(console.waitKey());
  DrawingConsole::ScreenState graph;
  graph.alternateScreen = true;
  console.setScreenState(graph);
  console.write("\x1b[3;4H*** il grafico");
  console.setScreenState({});
  console.write("\n\tn: ");
  EXPECT_EQ(console.readWord(), "tre");
  EXPECT_EQ(console.readWord(), std::nullopt);
  EXPECT_FALSE(console.close());
  EXPECT_EQ(contents(file), "\n\tN: 4\ngrassetto e  fine\n\tn: tre\n");
  // The real console got everything, as before.
  EXPECT_NE(inner.transcript.find("\x1b[3;4H*** il grafico"), std::string::npos);
  EXPECT_NE(inner.transcript.find("\x1b[1mgrassetto"), std::string::npos);
  EXPECT_EQ(console.failure(), std::nullopt);
  std::fclose(file);
}

TEST(Transcript, ThatCannotBeWrittenLetsTheDialogueGoOn) {
#ifdef _WIN32
  GTEST_SKIP() << "no /dev/full";
#else
  std::FILE* file = std::fopen("/dev/full", "wb");
  ASSERT_NE(file, nullptr);
  ScriptedConsole inner("1");
  TranscriptConsole console(inner, file);
  console.write("prima");
  EXPECT_EQ(console.readWord(), "1");  // the flush before the wait fails
  console.write("dopo");
  EXPECT_EQ(inner.transcript, "primadopo");
  EXPECT_TRUE(console.failure().has_value());
  std::fclose(file);
#endif
}

}  // namespace
