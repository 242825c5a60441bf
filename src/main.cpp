/*
 * Passes the command line to run_game and exits with its result.
 */
#include "shell/game_main.hpp"

int main(int argc, char** argv) {
    return run_game(argc, argv);
}
