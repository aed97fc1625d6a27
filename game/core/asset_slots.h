// The numbers of the game object's image and sound slots that the game
// draws and plays by name; game/core/asset_table.h says which file fills
// each slot.
#pragma once

namespace vt_assets {

// The image slots, by what they hold.
inline constexpr int TilesSlot = 1;  // the ball and the tower's cells
inline constexpr int BadgesSlot = 80;
inline constexpr int FontSlot = 90;
inline constexpr int TestCardSlot = 91;
inline constexpr int MakerLogoSlot = 93;
inline constexpr int PadSlot = 94;
inline constexpr int ButtonsSlot = 95;
inline constexpr int ParticlesSlot = 96;
inline constexpr int IconsSlot = 97;
inline constexpr int TitleLogoSlot = 98;
inline constexpr int BackdropSlot = 99;

// The sound slots, by what they are for. The first two are loaded and made
// like the others but nothing in this game plays them.
inline constexpr int BlipSound = 1;
inline constexpr int AnswerJingleSound = 95;  // the maker's second jingle
inline constexpr int BounceSound = 3;
inline constexpr int SpikeSound = 5;
inline constexpr int DeathSound = 6;
inline constexpr int ChainLostSound = 10;
inline constexpr int GemSound = 12;
inline constexpr int JingleSound = 96;   // the maker's logo
inline constexpr int ConfirmSound = 98;  // start a game, open a box, change an option
inline constexpr int MoveSound = 99;     // cursor moves, boxes open and close

}  // namespace vt_assets
