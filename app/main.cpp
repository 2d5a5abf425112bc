/*
 * Turns the command line into options, answers help and version requests directly, and otherwise
 * starts the game and hands it to the main loop.
 */
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "app/MainLoop.h"
#include "app/Options.h"
#include "app/Version.h"

int main(int argc, char** argv) {
    ProcessStart();
    Options options;
    std::string error;
    // Bad arguments exit with 2; help and version exit with 0 before any GameApp is built.
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "korvane: %s\n\n%s", error.c_str(), Usage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("korvane %s\n", KorvaneVersion().c_str());
        return 0;
    }
    auto app = std::make_unique<GameApp>(options);
    int status = 0;
    if (!app->Start(status)) return status;
    return RunMainLoop(std::move(app));
}
