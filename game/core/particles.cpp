// Particles: landing dust, gem sparks and floating score numbers, kept in a
// fixed pool of 10-float slots in world coordinates.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/core/effect_sprites.h"
#include "game/core/my_app.h"
#include "host/random.h"

namespace {

constexpr int kSlotFloats = 10;
constexpr int kScoreNumber = 99;
constexpr int kFallingSprite = 2;
constexpr int kYellow = 3;

// Float offsets within a particle slot.
enum ParticleField {
  kKind = 0,
  kX = 1,
  kY = 2,
  kVelocityX = 3,
  kVelocityY = 4,
  kRotation = 5,
  kRotationSpeed = 6,
  kLife = 7,
  kColour = 8,
  kFrameOrPoints = 9,
};

struct InkFactors {
  float red, green, blue;
};

// Colour numbers 1..9; every other number is grey.
constexpr InkFactors kInks[] = {
    {1.0f, 0.1f, 0.1f}, {1.0f, 0.5f, 0.1f}, {1.0f, 1.0f, 0.1f}, {0.1f, 1.0f, 0.1f}, {0.1f, 1.0f, 1.0f},
    {0.1f, 0.1f, 1.0f}, {0.5f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.5f}, {1.0f, 1.0f, 1.0f},
};
constexpr InkFactors kGrey = {0.3f, 0.3f, 0.3f};

float Channel(float factor, int brightness) { return std::clamp(factor * brightness * 255, 0.0f, 255.0f); }

double Radians(double degrees) { return degrees * std::numbers::pi / 180; }

}  // namespace

int c_MyApp::p_Ink(int colour, int brightness) {
  const InkFactors& ink = colour >= 1 && colour <= 9 ? kInks[colour - 1] : kGrey;
  colR = Channel(ink.red, brightness);
  colG = Channel(ink.green, brightness);
  colB = Channel(ink.blue, brightness);
  return 0;
}

int c_MyApp::p_FreeParticle() {
  // The pool array bounds the scan whatever particleMax says.
  const int lastSlot = vt_effects_LastRecord(particles, kSlotFloats, particleMax);
  for (int slot = lastSlot; slot >= 0; --slot) {
    if (particles[slot * kSlotFloats + kKind] <= 0) return slot * kSlotFloats;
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
  p[kKind] = static_cast<float>(kind);
  p[kX] = x;
  p[kY] = y;
  // Angle 0 is straight up, 90 to the right.
  p[kVelocityX] = static_cast<float>(speed * std::sin(Radians(angle)));
  p[kVelocityY] = static_cast<float>(-speed * std::cos(Radians(angle)));
  p[kRotation] = static_cast<float>(vt_random_Rnd2(0, 360));
  p[kRotationSpeed] = static_cast<float>(vt_random_Rnd2(-8, 8));
  p[kLife] = static_cast<float>(vt_random_Rnd2(0.7f, 1.3f));
  p[kFrameOrPoints] = vt_effects_RandomFrame();
  p[kColour] = static_cast<float>(colour);
  return 0;
}

int c_MyApp::p_Gimme(int points, float x, float y) {
  score += points;
  const int at = p_FreeParticle();
  if (at < 0) return 0;
  float* p = particles.Data() + at;
  p[kKind] = kScoreNumber;
  p[kX] = x;
  p[kY] = y;
  p[kVelocityX] = 0;
  p[kVelocityY] = -0.25f;
  p[kRotation] = static_cast<float>(std::floor(vt_random_Rnd2(0, 360.99f)));
  p[kRotationSpeed] = static_cast<float>(vt_random_Rnd2(-7, 7));
  p[kLife] = 1;
  p[kColour] = kYellow;
  p[kFrameOrPoints] = static_cast<float>(points);
  return 0;
}

namespace {

// One update of a live particle's movement: velocity and spin; falling
// sprites slow sideways and gain downward speed from the next update on.
void MoveParticle(float* p) {
  p[kX] += p[kVelocityX];
  p[kY] += p[kVelocityY];
  p[kRotation] += p[kRotationSpeed];
  if (p[kKind] == kFallingSprite) {
    p[kVelocityX] *= 0.95f;
    p[kVelocityY] += 0.2f;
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
  const int lastSlot = vt_effects_LastRecord(particles, kSlotFloats, particleMax);
  auto drawState = [this](const float* p) {
    rotation = p[kKind] == kScoreNumber ? 0 : -p[kRotation];
    alpha = std::min(p[kLife], 1.0f);
    p_SetSize(1);
    p_Ink(static_cast<int>(p[kColour]), 1);
  };
  for (int slot = 0; slot <= lastSlot; ++slot) {
    float* p = particles.Data() + slot * kSlotFloats;
    if (p[kKind] <= 0) continue;
    MoveParticle(p);
    if (!IsSprite(p[kKind])) continue;
    drawState(p);
    p_DrawImg(vt_effects_Sheet, p[kX] - cameraX, p[kY] - cameraY, p[kFrameOrPoints]);
  }
  for (int slot = 0; slot <= lastSlot; ++slot) {
    const float* p = particles.Data() + slot * kSlotFloats;
    if (p[kKind] != kScoreNumber) continue;
    drawState(p);
    p_SetSize(2);
    p_Text(p[kX] - cameraX, p[kY] - cameraY, static_cast<int>(p[kFrameOrPoints]), 1, 1);
    p_SetSize(1);
  }
  for (int slot = 0; slot <= lastSlot; ++slot) {
    float* p = particles.Data() + slot * kSlotFloats;
    if (p[kKind] <= 0) continue;
    p[kLife] -= 0.01f;
    if (p[kLife] < 0) p[kKind] = 0;
  }
  p_ResetDraw();
  return 0;
}
