// The main menu driven through the real host with scripted keys and pointer:
// score lists, carousel by keys, taps, drags, the play and credits buttons,
// the back action, and the rank text.

#include <cstdlib>

#include "game/core/asset_slots.h"
#include "tests/menus/menu_fixture.h"

using namespace menutest;

namespace {

constexpr int ButtonsImage = vt_assets::ButtonsSlot;
constexpr int IconsImage = vt_assets::IconsSlot;
constexpr int MakerLogoImage = vt_assets::MakerLogoSlot;
constexpr int PlayFrame = 3;
constexpr float BestColour[] = {255, 200, 100};
constexpr float LastColour[] = {200, 255, 100};

// At 640 by 480 the carousel's centre is at (250, 312) and its items are 88
// apart; the play button sits at (570, 432) and the credits button at (570, 32).
constexpr float CentreX = 250, ItemsY = 312;
float ItemX(int item) { return CentreX + 88 * static_cast<float>(item - 1); }

class MenuTest : public MenuGame {
 protected:
  std::vector<std::string> BestList() { return TextsIn(BestColour[0], BestColour[1], BestColour[2]); }
  std::vector<std::string> LastList() { return TextsIn(LastColour[0], LastColour[1], LastColour[2]); }
  bool PlayButtonShown() { return !ImageRecords(IconsImage, PlayFrame).empty(); }
};

TEST_F(MenuTest, ScoreListsHoldTheRowsTheHeightAllows) {
  struct Case {
    int windowHeight;  // the window is 640 wide, so this is the virtual height
    int rows;
    const char* best;
    const char* last;
  };
  for (const Case& c : {Case{480, 10, "Top 10", "Last 10"}, Case{300, 4, "Top 4", "Last 4"}}) {
    SCOPED_TRACE(c.windowHeight);
    Start(640, c.windowHeight);
    App().scores[0] = 4321;  // best of mode 1, which the menu starts on
    App().scores[30] = 77;
    Frames(1);
    ASSERT_EQ(vt_Brakkel_jscrh, static_cast<float>(c.windowHeight));
    const std::vector<std::string> best = BestList(), last = LastList();
    ASSERT_EQ(best.size(), static_cast<size_t>(c.rows + 1));
    ASSERT_EQ(last.size(), static_cast<size_t>(c.rows + 1));
    EXPECT_EQ(best[0], c.best);
    EXPECT_EQ(last[0], c.last);
    EXPECT_EQ(best[1], "4321");
    EXPECT_EQ(last[1], "77");
  }
}

TEST_F(MenuTest, DownKeyWalksToTheCogWhichHidesListsAndPlayButton) {
  ASSERT_EQ(App().menuItem, 1);
  EXPECT_TRUE(PlayButtonShown());
  for (int item = 2; item <= 4; ++item) {
    Press(KeyDown);
    EXPECT_EQ(App().menuItem, item);
  }
  Frames(1);
  EXPECT_TRUE(BestList().empty());
  EXPECT_TRUE(LastList().empty());
  EXPECT_FALSE(PlayButtonShown());
  Press(KeyDown);
  Frames(60);
  EXPECT_EQ(App().menuItem, 4);
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
  EXPECT_EQ(App().optionsOpen, 0);
}

TEST_F(MenuTest, TapHighlightsAnItemAndASecondTapStartsItsMode) {
  Tap(ItemX(3), ItemsY);
  EXPECT_EQ(App().menuItem, 3);
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
  Frames(60);  // the carousel brings item 3 to the centre
  EXPECT_NEAR(App().menuScroll, -176, 1);
  Tap(CentreX, ItemsY);
  EXPECT_EQ(App().gameMode, 3);
  EXPECT_EQ(App().screen, c_MyApp::ScreenPlay);
}

TEST_F(MenuTest, PlayButtonAndConfirmKeyStartTheHighlightedMode) {
  Press(KeyRight);
  Tap(570, 432);
  EXPECT_EQ(App().screen, c_MyApp::ScreenPlay);
  EXPECT_EQ(App().gameMode, 2);

  Start(640, 480);
  Press(KeyRight);
  Press(KeyRight);
  Press(KeyReturn);
  EXPECT_EQ(App().screen, c_MyApp::ScreenPlay);
  EXPECT_EQ(App().gameMode, 3);
}

TEST_F(MenuTest, DragFlingsTheCarouselAndHighlightsWhatPassesTheCentre) {
  // Start below the items, away from every button, and drag left.
  float x = 300;
  game->MouseDown(x, 420);
  Frames(1);
  for (int i = 0; i < 8; ++i) {
    x -= 12;
    game->MouseMove(x, 420);
    Frames(1);
    EXPECT_EQ(App().touchLatch, 2);
  }
  Frames(30);
  EXPECT_GT(App().menuItem, 1);
  EXPECT_EQ(App().touchLatch, 2);
  game->MouseUp(x, 420);
  Frames(1);
  EXPECT_EQ(App().touchLatch, 0);
  EXPECT_EQ(App().screen, c_MyApp::ScreenMenu);
}

TEST_F(MenuTest, PortraitScreenRunsTheCarouselVertically) {
  Start(360, 480);
  ASSERT_EQ(App().landscape, 0);
  EXPECT_EQ(App().menuVertical, 1);
  const std::vector<int> one = ImageRecords(ButtonsImage, 0), two = ImageRecords(ButtonsImage, 1);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(two.size(), 1u);
  EXPECT_EQ(At(one[0], X), At(two[0], X));
  EXPECT_EQ(At(two[0], Y) - At(one[0], Y), 88);

  // Left of the items: a sideways drag is no drag; an upward one moves the
  // carousel on.
  game->MouseDown(4, 200);
  Frames(1);
  for (int i = 1; i <= 7; ++i) {
    game->MouseMove(4 + 6 * i, 200);
    Frames(1);
  }
  EXPECT_EQ(App().touchLatch, 0);
  game->MouseUp(46, 200);
  Frames(30);
  EXPECT_EQ(App().menuItem, 1);
  game->MouseDown(20, 460);
  Frames(1);
  for (int i = 1; i <= 8; ++i) {
    game->MouseMove(20, 460 - 12 * i);
    Frames(1);
  }
  EXPECT_EQ(App().touchLatch, 2);
  Frames(30);
  EXPECT_GT(App().menuItem, 1);
}

TEST_F(MenuTest, CreditsKeyAndButtonOpenTheCreditsBox) {
  Press(KeyN);
  EXPECT_EQ(App().creditsOpen, 1);
  // The key that opened it, pressed again, closes it and does not reopen it.
  Frames(40);
  game->KeyDown(KeyN);
  Frames(5);
  EXPECT_EQ(App().creditsOpen, 0);
  game->KeyUp(KeyN);
  Frames(40);
  Tap(570, 32);
  EXPECT_EQ(App().creditsOpen, 1);
}

// Ending the program ends the process, so these run in a child process. A
// child never returns to remove its working folder, so it removes it first;
// nothing in these steps writes there.
// The credits button sets no alpha of its own: it keeps the one the last
// carousel item (the cog) left, which fades with the cog's distance from the
// centre, is 1 while the cog is highlighted, and 1 while a box hides the
// carousel.
TEST_F(MenuTest, CreditsButtonKeepsTheAlphaTheCogLeft) {
  struct Case {
    int item;
    float alpha;
  };
  for (const Case& c : {Case{1, 0.5f}, Case{2, 1 - 176.0f / 480}, Case{3, 1 - 88.0f / 480}, Case{4, 1}}) {
    SCOPED_TRACE(c.item);
    while (App().menuItem < c.item) Press(KeyDown);
    Frames(90);
    const std::vector<int> logo = ImageRecords(MakerLogoImage);
    ASSERT_EQ(logo.size(), 1u);
    EXPECT_NEAR(At(logo[0], Alpha), c.alpha, 0.005f);
  }
  Press(KeyReturn);
  ASSERT_EQ(App().optionsOpen, 1);
  const std::vector<int> logo = ImageRecords(MakerLogoImage);
  ASSERT_EQ(logo.size(), 1u);
  EXPECT_EQ(At(logo[0], Alpha), 1) << "with the option box open";
}

TEST_F(MenuTest, BackClosesOpenCreditsAndOtherwiseEndsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Held with the credits open, back closes them and nothing more until it
  // is released; the child then ends with its own status 7.
  EXPECT_EXIT(
      {
        std::filesystem::remove_all(folder.Path());
        Press(KeyN);
        Frames(40);
        game->KeyDown(KeyEscape);
        Frames(20);
        const bool onlyClosed = App().creditsOpen == 0 && App().screen == c_MyApp::ScreenMenu;
        std::_Exit(onlyClosed ? 7 : 8);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EXIT(
      {
        std::filesystem::remove_all(folder.Path());
        Press(KeyEscape);
        std::_Exit(9);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST_F(MenuTest, RankTextOfTheLastScore) {
  struct Case {
    int table[4];
    int score;
    const char* text;
    int rank;
  };
  for (const Case& c : {Case{{500, 300, 300, 100}, 300, "2nd", 2}, Case{{0, 0, 0, 0}, 0, "1st!", 1}}) {
    SCOPED_TRACE(c.text);
    c_MyApp& app = App();
    app.gameMode = 2;
    for (int i = 0; i < 10; ++i) app.scores[10 + i] = i < 4 ? c.table[i] : 0;
    app.score = c.score;
    app.p_LoadMenu();
    EXPECT_EQ(app.p_MyNth().ToUtf8(), c.text);
    EXPECT_EQ(app.loopIndex, c.rank);
  }
  App().score = -1;
  EXPECT_EQ(App().p_MyNth().ToUtf8(), "");
  EXPECT_EQ(App().loopIndex, 0);
}

}  // namespace
