// Runs a started GameApp to its end, the way the platform wants frames called.
//
// - Desktop: a plain loop; the window paces each frame. Returns Finish's exit code.
// - Web page: one frame per tick of the page's timer (a loop driven by the browser's frame
//   callback stops after the first frame in a headless browser), so the page never blocks.
//   RunMainLoop returns at once and the app lives on; when the run ends Finish runs, the app is
//   deleted and the page's Module.onGameExit(status) is called. The profile's folder is written
//   back to the browser's storage after each commit of the profile store and whenever the page
//   is hidden or closed (the page calls kv_web_page_hidden / kv_web_page_shown).
#pragma once

#include <memory>

#include "app/GameApp.h"

int RunMainLoop(std::unique_ptr<GameApp> app);
