// The one error type of the game. An operation that fails throws an Error
// carrying the failure's name (FileNotFound, InvalidNotation, OutOfMemory,
// WriteFailed, ...); only game main catches it, prints "error: <name>" and
// exits with status 1.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

struct Error : std::runtime_error {
    explicit Error(std::string name) : std::runtime_error(std::move(name)) {}
    std::string_view name() const noexcept { return what(); }
};

// A broken internal invariant: print the message to standard error and stop
// at once. Used for the fixed messages such as "switch on corrupt value".
[[noreturn]] inline void panic(std::string_view message) {
    std::fprintf(stderr, "panic: %.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stderr);
    std::abort();
}
