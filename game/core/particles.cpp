// Particles: landing dust, gem sparks and floating score numbers, kept in a
// fixed pool of 10-float slots in world coordinates.

#include <algorithm>
#include <cmath>

#include "game/core/angles.h"
#include "game/core/effect_sprites.h"
#include "game/core/my_app.h"
#include "base/random.h"

namespace {

constexpr int SlotFloats = 10;
constexpr int ScoreNumber = 99;
constexpr int FallingSprite = 2;
constexpr int Yellow = 3;

// Float offsets within a particle slot.
enum ParticleField {
  Kind = 0,
  X = 1,
  Y = 2,
  VelocityX = 3,
  VelocityY = 4,
  Rotation = 5,
  RotationSpeed = 6,
  Life = 7,
  Colour = 8,
  FrameOrPoints = 9,
};

struct InkFactors {
  float red, green, blue;
};

// Colour numbers 1..9; every other number is grey.
constexpr InkFactors Inks[] = {
    {1.0f, 0.1f, 0.1f}, {1.0f, 0.5f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f}, {0.1f, 1.0f, 1.0f},
    {0.1f, 0.1f, 1.0f}, {0.5f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.5f}, {1.0f, 1.0f, 1.0f},
};
constexpr InkFactors Grey = {0.3f, 0.3f, 0.3f};

float Channel(float factor, int brightness) { return std::clamp(factor * brightness * 255, 0.0f, 255.0f); }

}  // namespace

int c_MyApp::p_Ink(int colour, int brightness) {
  const InkFactors& ink = colour >= 1 && colour <= 9 ? Inks[colour - 1] : Grey;
  colR = Channel(ink.red, brightness);
  colG = Channel(ink.green, brightness);
  colB = Channel(ink.blue, brightness);
  return 0;
}

int c_MyApp::p_FreeParticle() {
  // The pool array bounds the scan whatever particleMax says.
  const int lastSlot = vt_effects_LastRecord(particles, SlotFloats, particleMax);
  for (int slot = lastSlot; slot >= 0; --slot) {
    if (particles[slot * SlotFloats + Kind] <= 0) return slot * SlotFloats;
  }
  return -1;
}

int c_MyApp::p_ThrowParticle(float x, float y, int kind, int colour, float angle, float speed) {
  // Missing values are drawn even when the pool turns out to be full, so the
  // generator advances the same way either way.
  if (angle == vt_Brakkel_Missing) angle = static_cast<float>(vt_random_Rnd2(0, 360));
  if (speed == vt_Brakkel_Missing) speed = static_cast<float>(vt_random_Rnd2(3, 8));
  const int at = p_FreeParticle();
  if (at < 0) return 0;
  float* p = particles.Data() + at;
  p[Kind] = static_cast<float>(kind);
  p[X] = x;
  p[Y] = y;
  // Angle 0 is straight up, 90 to the right.
  p[VelocityX] = static_cast<float>(speed * std::sin(vt_angles_Radians(angle)));
  p[VelocityY] = static_cast<float>(-speed * std::cos(vt_angles_Radians(angle)));
  p[Rotation] = static_cast<float>(vt_random_Rnd2(0, 360));
  p[RotationSpeed] = static_cast<float>(vt_random_Rnd2(-8, 8));
  p[Life] = static_cast<float>(vt_random_Rnd2(0.7f, 1.3f));
  p[FrameOrPoints] = vt_effects_RandomFrame();
  p[Colour] = static_cast<float>(colour);
  return 0;
}

int c_MyApp::p_Gimme(int points, float x, float y) {
  score += points;
  const int at = p_FreeParticle();
  if (at < 0) return 0;
  float* p = particles.Data() + at;
  p[Kind] = ScoreNumber;
  p[X] = x;
  p[Y] = y;
  p[VelocityX] = 0;
  p[VelocityY] = -0.25f;
  p[Rotation] = static_cast<float>(std::floor(vt_random_Rnd2(0, 360.99f)));
  p[RotationSpeed] = static_cast<float>(vt_random_Rnd2(-7, 7));
  p[Life] = 1;
  p[Colour] = Yellow;
  p[FrameOrPoints] = static_cast<float>(points);
  return 0;
}

namespace {

// One update of a live particle's movement: velocity and spin; falling
// sprites slow sideways and gain downward speed from the next update on.
void MoveParticle(float* p) {
  p[X] += p[VelocityX];
  p[Y] += p[VelocityY];
  p[Rotation] += p[RotationSpeed];
  if (p[Kind] == FallingSprite) {
    p[VelocityX] *= 0.95f;
    p[VelocityY] += 0.2f;
  }
}

bool IsSprite(float kind) { return kind > 0 && kind < 10; }

}  // namespace

// Moves, draws and ages every live particle. The sprites are drawn first and
// the floating score numbers after them: the numbers come from the font
// image, and drawn among the sprites each one would split the sprites' batch
// into separate draw calls.
int c_MyApp::p_DoParticles() {
  p_ResetDraw();
  const int lastSlot = vt_effects_LastRecord(particles, SlotFloats, particleMax);
  auto drawState = [this](const float* p) {
    rotation = p[Kind] == ScoreNumber ? 0 : -p[Rotation];
    alpha = std::min(p[Life], 1.0f);
    p_SetSize(1);
    p_Ink(static_cast<int>(p[Colour]), 1);
  };
  for (int slot = 0; slot <= lastSlot; ++slot) {
    float* p = particles.Data() + slot * SlotFloats;
    if (p[Kind] <= 0) continue;
    MoveParticle(p);
    if (!IsSprite(p[Kind])) continue;
    drawState(p);
    p_DrawImg(vt_effects::Sheet, p[X] - cameraX, p[Y] - cameraY, p[FrameOrPoints]);
  }
  for (int slot = 0; slot <= lastSlot; ++slot) {
    const float* p = particles.Data() + slot * SlotFloats;
    if (p[Kind] != ScoreNumber) continue;
    drawState(p);
    p_SetSize(2);
    p_Text(p[X] - cameraX, p[Y] - cameraY, static_cast<int>(p[FrameOrPoints]), 1, 1);
    p_SetSize(1);
  }
  for (int slot = 0; slot <= lastSlot; ++slot) {
    float* p = particles.Data() + slot * SlotFloats;
    if (p[Kind] <= 0) continue;
    p[Life] -= 0.01f;
    if (p[Life] < 0) p[Kind] = 0;
  }
  p_ResetDraw();
  return 0;
}
