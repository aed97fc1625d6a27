// Plays a short keyboard game in the page and writes the replay the page
// offers for download, for the replays the other platforms check:
//   node record_browser_replay.mjs OUT.brkr
import { writeFileSync } from 'node:fs';
import { GamePage, serve } from './harness.mjs';
import { quitFromPauseMenu, startAndSteer, startToMenu, withBrowser } from './steps.mjs';

const server = await serve();
try {
  await withBrowser(async (browser, context) => {
    const game = await GamePage.open(context, server.url);
    await startToMenu(game);
    await startAndSteer(game);
    await quitFromPauseMenu(game);
    await game.stored();
    const [download] = await Promise.all([game.page.waitForEvent('download'), game.page.click('#replay')]);
    writeFileSync(process.argv[2], Buffer.concat(await (await download.createReadStream()).toArray()));
  });
} finally {
  await server.close();
}
