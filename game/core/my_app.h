// The application object: all game state, the frame cycle and every screen.
// Its methods are defined in two layers: game/core holds the rules, play and
// the drawing, text and sound calls every screen uses; game/frontend holds
// the frame cycle and the screens around play, which call down into core and
// never the other way. All drawing is decided during the update: screens append fixed-size draw
// records to drawList, and a render only draws the latest list.
#pragma once

#include <array>
#include <span>
#include <cstdint>
#include <string>

#include "game/core/actions.h"
#include "game/core/draw_record.h"
#include "game/core/game_modes.h"
#include "game/core/globals.h"
#include "game/core/image_info.h"
#include "game/core/settings.h"
#include "game/core/start_state.h"
#include "game/core/text_buffer.h"
#include "host/app.h"
#include "base/vantel_types.h"

class c_Image;
class c_Sound;
class c_ZelkPlayer;
class c_ReplayHooks;
struct VtReplay;
enum class VtReplayEventKind : uint8_t;
// File-local to the units that work them.
struct VtSavedState;
struct PauseButton;

class c_MyApp : public c_App, public VtStartState {
 public:
  // Sizes of the arrays the object owns; each is created once at full size.
  static constexpr int DrawRecordSize = vt_draw_record::Size;
  static constexpr int DrawListSize = 37500;
  // An append is accepted only while drawCount is below this (2499 records).
  static constexpr int DrawListLimit = DrawListSize - DrawRecordSize;
  static constexpr int ImageSlots = 100;
  static constexpr int SoundSlots = 100;
  static constexpr int TouchCount = 10;
  static constexpr int SettingCount = vt_settings::Count;
  static constexpr int ScoreCount = 150;
  // Each mode's best ten, then each mode's last ten, are lists of this many.
  static constexpr int ScoresPerList = 10;
  static constexpr int ScoreModes = vt_modes::Count;
  static constexpr int BadgeCount = 256;
  static constexpr int BadgeQueueSize = 15;
  static constexpr int CellCount = 100000;
  static constexpr int PlayerSize = 512;
  static constexpr int TrailSize = 110;
  static constexpr int StarFloats = 5100;
  static constexpr int ParticleFloats = 5100;
  static constexpr int SfxChannelCount = 33;
  static constexpr int SfxVoiceCount = 24;

  // Screen codes held in `screen`.
  static constexpr int ScreenMenu = 1;
  static constexpr int ScreenBackToMenu = 2;
  static constexpr int ScreenOuyaQuit = 4;
  static constexpr int ScreenPlay = 10;
  static constexpr int ScreenNewGame = 11;

  // Updates a box takes to open or close (its animation runs 0 to this).
  static constexpr int BoxAnimationSteps = 30;
  // Width of the main menu's right-hand panel, which play keeps free too.
  static constexpr float MenuPanelWidth = 140;

  c_MyApp();
  // The game's object lives until the process ends; programs that make
  // several (tests) free its images, sounds and music player with it.
  ~c_MyApp() override;
  c_MyApp(const c_MyApp&) = delete;
  c_MyApp& operator=(const c_MyApp&) = delete;
  // Registers the object as the application (c_App's creation step).
  c_MyApp* m_new();

  // --- Host callbacks (game/frontend/frame_cycle.cpp) ---
  int p_OnCreate() override;
  int p_OnSuspend() override;
  int p_OnResume() override;
  int p_OnUpdate() override;
  int p_OnRender() override;
  int p_FullscreenFlip();

  // --- Tower generation and collision (tower.cpp) ---
  int p_BuildLevel();
  // One update of the row tidy pass on scanRow.
  int p_TidyRow();

  // --- Ball and play rules (play.cpp) ---
  int p_Game();
  // The pause key and button; the frame cycle then runs the pause menu.
  int p_InGame();
  int p_GameOver();
  // Rank text of score in the best ten of gameMode; the rank is left in loopIndex.
  const String& p_MyNth();

  // --- Control mapping (controls.cpp) ---
  int p_PlayKey(int action, int mode, int player);
  int p_PlayKeyAll(int action, int mode);
  // Whether any of players 0..3 holds any control of the control table.
  bool p_AnyControlHeld();
  float p_StickX(int stick, int player);
  float p_StickY(int stick, int player);
  int p_AnalogueControl();
  int p_iCade(int onOff);
  int p_Touch(float x, float y, float w, float h);
  // Drains the character queue into virtualKeys while iCade mode is on, and
  // holds the tilt values at rest meanwhile; does nothing while it is off.
  int p_ReadICade();
  // The on-screen d-pad and buttons; does nothing unless they are switched on,
  // play is running and iCade mode is off.
  int p_OnScreenControls();
  // Tilt steering and its calibration button; does nothing unless switched on
  // and iCade mode is off.
  int p_TiltControls();

  // --- Particles and star field (particles.cpp) ---
  int p_Ink(int colour, int brightness);
  int p_FreeParticle();
  int p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed);
  int p_Gimme(int points, float x, float y);
  int p_DoParticles();
  int p_ResetStars(int n);
  int p_DoStars(float dx, float dy);

  // --- Drawing helpers (draw_helpers.cpp); optional floats are -3717 ---
  int p_ResetDraw();
  int p_CLS2D(float red = vt_Brakkel_Missing, float green = vt_Brakkel_Missing, float blue = vt_Brakkel_Missing,
              float alphaValue = vt_Brakkel_Missing);
  int p_SetSize(float x, float y = vt_Brakkel_Missing);
  int p_SetRot(float angle);
  int p_SetCol(float red, float green, float blue, float alphaValue = vt_Brakkel_Missing);
  int p_Alpha(float alphaValue);
  int p_Rect(float x, float y, float width, float height);
  int p_Oval(float x, float y, float radiusX, float radiusY);
  int p_DrawImg(int slot, float x, float y, float frame = 0);
  int p_Button(int slot, float x, float y, int frame);
  int p_Button0(int slot, float x, float y, int frame);
  int p_MouseIn_Centered(float x, float y, float width, float height);
  // Appends one record with the current draw state; dropped when the list is full.
  void p_AppendRecord(float kind, float x, float y, float w, float h, float frame);

  // --- Bitmap text (text.cpp) ---
  int p_Text(float x, float y, const String& text, float alignX = 0, float alignY = 0);
  int p_Text(float x, float y, const char* text, float alignX = 0, float alignY = 0);
  int p_Text(float x, float y, const c_TextBuffer& text, float alignX = 0, float alignY = 0);
  int p_Text(float x, float y, int number, float alignX = 0, float alignY = 0);
  int p_Text(float x, float y, const char16_t* chars, int length, float alignX, float alignY);
  String p_rstr(int number, int width, const String& pad);

  // --- Sound (sound.cpp) ---
  int p_LoadSFX(int number);
  int p_PlaySFX(int slot, float rate, float volume, float pan);
  int p_PlayTune(const String& name, int loop);
  // Decodes the streamed tune ahead of play, behind the loading screen or
  // the option box, so that starting it never stalls a frame of play; only
  // in a sound mode that plays it.
  int p_PrepareTune();
  int p_StopTune();

  // --- Loading and the screen loaders (game/frontend/assets.cpp) ---
  int p_ChooseResolution();
  int p_Reload();
  int p_Loader();
  int p_WaitStart(int style);
  int p_LoadImg(int slot, const String& name, int frameWidth, int frameHeight, int frameCount, int flags);
  int p_LoadFont(int slot, const String& name, int advance, int lineHeight);
  int p_LoadGame();
  // The level variant of a game mode's towers: fixed for modes 1 and 2, the
  // clock reading at the start of the game for mode 3.
  static int m_LevelVariant(int mode, int clockMillis);
  int p_LoadMenu();

  // --- Main menu (game/frontend/menu.cpp) ---
  int p_Menu();
  // What choosing a game mode in the menu does: the next update sets up a
  // game of that mode.
  void p_ChooseGameMode(int mode);

  // --- Overlays (game/frontend: option_box.cpp, pause_menu.cpp, credits_box.cpp) ---
  int p_OptionBox();
  int p_PauseMenu();
  int p_CreditBox();

  // --- Saved progress (game/frontend/saved_state.cpp) ---
  int p_Save();
  int p_Load();
  // Enters a finished game's score in its mode's best ten (below equal
  // scores; 0 never enters) and on top of its last ten.
  void p_EnterScore(int mode, int score);
  // For a platform whose files are a cache of a store shared with other
  // copies and written back later (the browser's storage): the store now
  // holds `stored`, which another copy wrote since it held `base`, and this
  // copy entered `unstored` games per mode since then. The store's lists
  // and badges are taken in as a save takes in a changed file, this copy's
  // games on top. True when this copy holds games the store lacks (a save
  // then writes them).
  bool p_TakeInStored(const String& base, std::span<const int, ScoreModes> unstored, const String& stored);

  // --- Replays (replay_hooks.cpp, reaching game/frontend/replay_session.cpp) ---
  // Every game is recorded from the update that sets it up to its return to
  // the menu, where replays/last-mode<M>.brkr (and best-mode<M>.brkr on a
  // new best) are written beside the state file.
  //
  // Watching: from the first update after the loader is done, the game
  // starts the recorded game with its recorded start, and each update reads
  // the recorded input instead of the player's (the window's F4, F11 and
  // close keys excepted); recorded suspends, resumes and window sizes are
  // applied, the host's own suspends are not, and nothing is saved. The
  // replay must outlive the run.
  void p_StartReplay(const VtReplay& replay);
  // Whether the watched run is over: every recorded update has run or the
  // game went back to the menu early. (The viewer's leaving is the host's.)
  bool p_ReplayEnded() const;
  // Whether a replay is being watched.
  bool p_Replaying() const;
  // Updates of the watched run so far.
  uint32_t p_ReplayUpdates() const;
  // Ends the game being recorded now and returns its file; empty when no
  // game is being recorded. The simulator's --record.
  std::string p_FinishRecording();
  // The hooks. p_ReplayUpdate runs first in every update: it starts, records
  // or ends a recording, or plays the next update of a watched run.
  void p_ReplayUpdate();
  // Records a suspend, resume or full-screen switch; false when the host's
  // suspend or resume must not act (a replay is being watched).
  bool p_ReplayEvent(VtReplayEventKind kind, int a = 0);
  // The clock reading a new game takes its level variant from: the clock,
  // or the recorded reading when watching.
  int p_GameClock();

  // --- Features switched off in this system (game/frontend/extras.cpp) ---
  int p_OuyaQuit();
  int p_BadgesBox();
  int p_ShowBadges();

  // The fields a game starts from (the latches, the pointer, the controls,
  // the boxes and the settings) are those of VtStartState.

  // ===== Screen and lifecycle =====
  int screen = 0;
  int loaderStep = 0;
  int logoSoundPlayed = 0;
  int lastDeviceWidth = 0;
  int lastDeviceHeight = 0;
  int gameMode = 0;
  int menuSlide = 0;
  int paused = 0;
  int loopIndex = 0;

  // ===== Timing =====
  int lastUpdateMillis = 0;
  int updateFpsNow = 0;
  int updateFps = 0;
  int lastRenderMillis = 0;
  int renderFpsNow = 0;
  int renderFps = 0;

  // ===== Virtual screen and clear colour =====
  int fitAxis = 0;
  int landscape = 0;
  float clsRed = 0;
  float clsGreen = 0;
  float clsBlue = 0;
  float clsAlpha = 0;

  // ===== Drawing state and draw list =====
  // Records of DrawRecordSize floats (game/core/draw_record.h).
  Array<float> drawList;
  int drawCount = 0;
  float sizeX = 0;
  float sizeY = 0;
  float rotation = 0;
  float colR = 0;
  float colG = 0;
  float colB = 0;
  float alpha = 0;
  int blend = 0;
  Array<c_Image*> images;
  // Three fields per image slot (game/core/image_info.h).
  Array<int> imageInfo;
  int hdFactor = 0;
  float imageDrawScale = 0;
  int fontSlot = 0;
  int buttonHit = 0;

  // ===== Pointer and key state =====
  int oldMouseX = 0;
  int oldMouseY = 0;
  int mouseHits = 0;
  Array<int> touchDown;
  Array<int> touchX;
  Array<int> touchY;

  // ===== Audio =====
  Array<c_Sound*> sounds;
  // Audio channel used by each sound-effect voice.
  Array<int> sfxChannels;
  int sfxVoice = 0;
  int musicStreamPlaying = 0;
  int spinAngle = 0;
  c_ZelkPlayer* music = nullptr;

  // ===== Replays =====
  // Made by the front end (game/core/replay_hooks.h).
  c_ReplayHooks* replay = nullptr;

  // ===== Saved progress =====
  // Best ten of mode g at (g-1)*10, last ten at 30+(g-1)*10.
  Array<int> scores;
  Array<int> badgeEarned;
  // The state file as this copy last read or wrote it, the score lists it
  // held then, and each mode's games finished since (at most a list's
  // length): a save that finds the file changed merges into it.
  String savedState;
  std::array<int, 2 * ScoreModes * ScoresPerList> savedScores{};
  std::array<int, ScoreModes> unsavedGames{};
  // Every game entered in each mode's lists since the start.
  std::array<int, ScoreModes> gamesEntered{};
  // Queued badge notifications (badge number and display timer).
  Array<int> badgeQueue;
  Array<int> badgeQueueTimer;

  // ===== Tower =====
  int level = 0;
  int levelVariant = 0;
  // Cell (row r, column c) at r * 16 + c.
  Array<float> cells;
  int rowKind = 0;
  int scanRow = 0;

  // ===== Play =====
  // The ball record (column 1, row 2, offset 3, speed 4, best 7, screen x 8,
  // screen y 9, entering 10) and four background balls at 100k.
  Array<float> player;
  // 50 points of x, y in world pixels, oldest first.
  Array<float> trail;
  float cameraX = 0;
  float cameraY = 0;
  float cameraTargetX = 0;
  float cameraTargetY = 0;
  int introTimer = 0;
  int score = 0;
  int combo = 0;
  int dead = 0;
  int gameOverTimer = 0;

  // ===== Effects =====
  Array<float> stars;
  int starCount = 100;
  Array<float> particles;
  int particleMax = 250;

  // ===== Main menu =====
  int menuItem = 0;
  float cogAngle = 0;
  float menuScroll = 0;
  float menuScrollTarget = 0;
  float menuFling = 0;
  float menuDrag = 0;
  int menuVertical = 0;
  int menuScrollTo = 0;

  // ===== Option box and credits box =====
  float creditScroll = 0;
  int creditLine = 0;

 private:
  int p_MeasureRate(int& lastMillis, int& fpsNow, int& fps);

  // Steps of p_OnRender (game/frontend/frame_cycle.cpp).
  // Fills the whole device with the clear colour.
  void p_ClearDevice(int deviceWidth, int deviceHeight);
  // A new device size starts the loader, which reloads the images to suit it.
  void p_ReloadOnResize(int deviceWidth, int deviceHeight);
  // Scales and the virtual screen size for a device of this size.
  void p_FitVirtualScreen(float width, float height);
  // Draws the records of the latest update in order, offset by the overscan.
  void p_DrawDisplayList(float width, float height);
  void p_DrawRecord(const float* record, float offsetX, float offsetY);

  // Steps of p_OnScreenControls (onscreen_controls.cpp).
  void p_PlacePad();
  void p_PressPadArms();
  void p_MoveAndResizePad();
  void p_PressPadButtons();
  // The steps of p_OnUpdate (game/frontend/frame_cycle.cpp), in the order it runs them.
  void p_ReadBackKey();
  void p_ReadFunctionKeys();
  // The streamed tune pauses and resumes with the game.
  void p_StreamFollowsPause();
  // Mouse and touches in virtual units.
  void p_ReadPointer();
  // A held control acts once; the back action closes an open box.
  void p_UpdateLatches();
  void p_RunScreen();
  void p_StepGameOver();
  // The credits, badges and option boxes and their open and close animations.
  void p_StepBoxes();
  // iCade letters, then the virtual keys that acted are released, then the
  // on-screen pad and tilt.
  void p_LateControls();
  // The render rate and scale, drawn when debug mode is on.
  void p_ShowDebugLine();

  // The steps of p_PauseMenu (game/frontend/pause_menu.cpp).
  // Darkens the play behind the panel as it drops.
  void p_DimPlay(int y);
  void p_SlidePauseMenu(int y);
  void p_DrawPausePanel(float cx, float y);
  // Draws one button, takes its pointer press, and with the highlight ring on
  // it takes confirm and the cursor moves.
  void p_WorkPauseButton(const PauseButton& button);
  void p_PressPauseButton(const PauseButton& button, bool byPointer);

  // The steps of p_Load (game/frontend/saved_state.cpp): each block the saved text holds
  // is restored, or reset to its defaults when its checksum fails.
  void p_LoadSettings(const VtSavedState& saved);
  // Keeps the on-screen pad usable and drops any overscan margin.
  void p_KeepPadUsable();
  void p_LoadBadges(const VtSavedState& saved);
  void p_LoadScores(const VtSavedState& saved, int mode);
  // The steps of p_Save: the text of the progress in memory; taking in the
  // games and badges another copy of the game saved since this one last read
  // or wrote the file; remembering what the file now holds.
  String p_StateText();
  void p_MergeSaved(const String& onDisk);
  void p_RememberSaved(const String& text);
};
