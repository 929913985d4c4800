/*
 * Pins down the grammar of the command line by feeding lists of words, without the program's name,
 * to ParseCommandLine. The result pairs an error text with the parsed options, and an empty error
 * means that the words were accepted. The tests cover good input, the exact wording of refusals,
 * and the help text.
 */
#include "shell/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brax {
namespace {

TEST(CommandLine, ReadsEveryOption) {
  // Values come both in the next word (--data) and after an equals sign (--saves=). One call mixes
  // the two forms to show that neither puts the reading of later words out of step.
  const ParsedCommandLine parsed =
      ParseCommandLine({"--data", "/d", "--saves=/s", "--portable", "--window=800x600", "--scale",
                        "whole", "--no-sound", "--record", "visit.txt"});
  ASSERT_EQ(parsed.error, "");
  const CommandLine& line = parsed.line;
  EXPECT_EQ(line.data, std::filesystem::path("/d"));
  EXPECT_EQ(line.saves, std::filesystem::path("/s"));
  EXPECT_TRUE(line.portable);
  EXPECT_EQ(line.fullscreen, false);
  EXPECT_EQ(line.window_size, (WindowSize{800, 600}));
  EXPECT_EQ(line.scaling, Scaling::Whole);
  EXPECT_TRUE(line.no_sound);
  EXPECT_EQ(line.record, std::filesystem::path("visit.txt"));
  EXPECT_FALSE(line.help);

  EXPECT_EQ(ParseCommandLine({}).error, "");
  EXPECT_EQ(ParseCommandLine({"--fullscreen"}).line.fullscreen, true);
  EXPECT_TRUE(ParseCommandLine({"-h"}).line.help);
  EXPECT_TRUE(ParseCommandLine({"--version"}).line.version);
  EXPECT_EQ(ParseCommandLine({"--scale=sharp"}).line.scaling, Scaling::Sharp);
  // The leading ./ makes this a file name; a bare --help in the same place is refused in the next
  // test.
  EXPECT_EQ(ParseCommandLine({"--record", "./--help"}).line.record,
            std::filesystem::path("./--help"));
}

TEST(CommandLine, RefusesWhatItDoesNotKnowWithAHint) {
  const struct {
    std::vector<std::string> words;
    const char* error;
  } cases[] = {
      {{"--sves", "x"},
       "unknown option --sves (did you mean --saves?); brax --help lists the options"},
      {{"--frobnicate"}, "unknown option --frobnicate; brax --help lists the options"},
      {{"-x"}, "unknown option -x (did you mean -h?); brax --help lists the options"},
      {{"game.txt"}, "brax takes no file or word game.txt; brax --help lists the options"},
      {{"--data"}, "--data needs a folder"},
      {{"--saves="}, "--saves needs a folder"},
      {{"--scale", "big"}, "--scale needs sharp or whole"},
      {{"--window=800"}, "--window= needs a size such as 1280x960"},
      {{"--window=0x600"}, "--window= needs a size such as 1280x960"},
      {{"--portable=yes"}, "--portable takes no value"},
      {{"--help=x"}, "--help takes no value"},
      // As far from --data as from --saves: the first option listed is named.
      {{"--sa"}, "unknown option --sa (did you mean --data?); brax --help lists the options"},
      // --window takes a size only when attached; the next word is no size.
      {{"--window", "800x600"},
       "brax takes no file or word 800x600; brax --help lists the options"},
      // A value left out: the next option is no file name.
      {{"--record", "--help"}, "--record needs a file"},
      {{"--record=--help"}, "--record needs a file"},
      {{"--saves", "--portable"}, "--saves needs a folder"},
  };
  // Messages are compared whole, so a change of wording or of the options' order can fail a row:
  // --sa is three letter edits from both --data and --saves, and the order settles which is
  // hinted.
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.words).error, c.error) << c.words[0];
}

TEST(CommandLine, HelpNamesEveryOption) {
  const std::string help = HelpText();
  // This list is kept by hand: a new option must be added here too, or its absence from the help
  // goes unnoticed.
  for (const char* option : {"--data", "--saves", "--portable", "--fullscreen", "--window",
                             "--scale", "--no-sound", "--record", "--help", "--version"})
    EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace brax
