// The program's entry: window and assets, the first screen, the frame loop.
#pragma once

#include <functional>
#include <span>
#include <string>

// Runs until the window is closed. Errors of start-up or of a screen are
// thrown as Error and end the loop.
void game_main(std::span<const std::string> args);

// Runs body and turns what it throws into the exit status: 0 when it
// returns, 1 after printing "error: <name>" to standard error.
int run_reporting_errors(const std::function<void()>& body);

// game_main with the process's exit status: 0 when the window was closed,
// 1 after printing "error: <name>" for an error.
int run_game(int argc, char** argv);
