// The keys that lead the program to a new picture, and when they go out.
#include "front/picture_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace front {
namespace {

std::string Names(const std::vector<BiosKey>& keys) {
  std::string text;
  for (const BiosKey& key : keys) text += NameOfKey(key) + " ";
  return text;
}

TEST(PictureChoiceKeys, TheShorterWayRoundToTheFileMenuAndTheEntry) {
  EXPECT_EQ(Names(KeysToChooser(0)), "Right Home Enter ");
  EXPECT_EQ(Names(KeysToChooser(1)), "Home Enter ");
  EXPECT_EQ(Names(KeysToChooser(3)), "Left Left Home Enter ");
  EXPECT_EQ(Names(KeysToChooser(4)), "Right Right Home Enter ");
  const std::vector<std::string> list{"A.PCX", "B.PCX", "C.PCX", "D.PCX"};
  EXPECT_EQ(Names(*KeysToEntry(list, "A.PCX")), "Enter ");
  EXPECT_EQ(Names(*KeysToEntry(list, "C.PCX")), "Down Down Enter ");
  EXPECT_EQ(Names(*KeysToEntry(list, "D.PCX")), "Up Enter ");
  EXPECT_FALSE(KeysToEntry(list, "E.PCX"));
}

// One key a poll at most, and only once the buffer is empty; a list without the picture ends
// the choice.
TEST(PictureChoiceKeys, EachKeyWaitsForTheLastToBeTaken) {
  PictureChoice choice("B.PCX");
  status::ProgramStatus now;
  now.main_menu = true;
  now.menu = 1;
  EXPECT_EQ(Names({*choice.Next(now, true)}), "Home ");
  EXPECT_FALSE(choice.Next(now, true));   // no poll passed since
  EXPECT_FALSE(choice.Next(now, false));  // the key is not yet taken
  EXPECT_EQ(Names({*choice.Next(now, true)}), "Enter ");
  now.main_menu = false;
  EXPECT_FALSE(choice.Next(now, true));
  EXPECT_FALSE(choice.Next(now, true));  // the chooser is not up yet
  now.chooser_list = {"A.PCX", "B.PCX", "C.PCX"};
  EXPECT_EQ(Names({*choice.Next(now, true)}), "Down ");
  EXPECT_FALSE(choice.Next(now, true));
  EXPECT_EQ(Names({*choice.Next(now, true)}), "Enter ");
  EXPECT_TRUE(choice.done());
  EXPECT_FALSE(choice.gave_up());

  PictureChoice missing("Z.PCX");
  now.chooser_list.clear();
  now.main_menu = true;
  missing.Next(now, true);
  missing.Next(now, true);
  missing.Next(now, true);
  now.main_menu = false;
  now.chooser_list = {"A.PCX"};
  EXPECT_FALSE(missing.Next(now, true));
  EXPECT_FALSE(missing.done());
  EXPECT_FALSE(missing.Next(now, true));
  EXPECT_TRUE(missing.done());
  EXPECT_TRUE(missing.gave_up());
}

}  // namespace
}  // namespace front
