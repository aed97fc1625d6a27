// What proves each of the game's screens, in pixels of its 640 by 480
// canvas: the same colours the desktop's end-to-end tests look for.
import assert from 'node:assert/strict';
import { near } from './harness.mjs';

const white = (p) => Math.min(...p) > 235;

export function menuScreen(v) {
  // The best-ten list in (255, 200, 100) and the last-ten list in
  // (200, 255, 100), on the panel at the right.
  return v.count(520, 60, 110, 160, near([255, 200, 100], 20)) > 40 &&
    v.count(520, 260, 110, 160, near([200, 255, 100], 20)) > 40;
}

export function playScreen(v) {
  // The score counter's digits, (100, 255, 100) at 0.8 over the black panel.
  return v.count(505, 20, 130, 26, near([80, 204, 80], 16)) > 40;
}

export const readyMessage = (v) => playScreen(v) && v.count(170, 222, 160, 36, white) > 100;

// "GAME" and "OVER" in (255, 180, 180).
export const gameOverPanel = (v) => v.count(150, 180, 340, 110, near([255, 180, 180], 20)) > 300;

// The pause menu's yellow top band, orange body and blue bottom band, in
// this order down the middle.
export function pausePanel(v) {
  const kinds = [];
  for (let y = 0; y < 480; y += 2) {
    const [r, g, b] = v.at(240, y);
    let kind = null;
    if (r > 120 && g > 120 && b < 70 && Math.abs(r - g) < 30) kind = 'top';
    else if (r > 150 && g > 80 && g < 140 && b < 60) kind = 'body';
    else if (b > 140 && r < 60 && g > 60 && g < 140) kind = 'bottom';
    if (kind && (kinds.length === 0 || kinds[kinds.length - 1] !== kind)) kinds.push(kind);
  }
  return kinds.join(' ').includes('top body bottom');
}

// The ball's horizontal centre (opaque orange) in the play area.
export function ballX(v) {
  const found = v.points(0, 0, 500, 480, (p) => p[0] > 225 && p[1] > 140 && p[1] < 200 && p[2] > 60 && p[2] < 130);
  assert.ok(found.length > 10, 'the ball is not on the screen');
  return found.reduce((sum, [x]) => sum + x, 0) / found.length;
}

// The menu and play on a canvas of any shape (a phone's, upright or
// turned), by where the game puts them whatever the shape: the two score
// lists in the right quarter, the best one in the upper half and the last
// one in the lower; the score counter at the top right; and on a tall
// screen the on-screen controls' grey below the play area.
export function menuScreenAnyShape(v) {
  const x = Math.floor(v.width * 0.75);
  const half = Math.floor(v.height / 2);
  return v.count(x, 0, v.width - x, half, near([255, 200, 100], 20)) > 40 &&
    v.count(x, half, v.width - x, v.height - half, near([200, 255, 100], 20)) > 40;
}

export function playScreenAnyShape(v) {
  const x = Math.floor(v.width * 0.55);
  return v.count(x, 0, v.width - x, Math.floor(v.height * 0.15), near([80, 204, 80], 24)) > 40;
}

export function controlsBelowPlay(v) {
  const y = Math.floor(v.height * 0.75);
  return v.count(0, y, v.width, v.height - y, near([135, 136, 142], 14)) > 2000;
}
