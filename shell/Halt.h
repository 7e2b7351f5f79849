// Ending the program from inside the start-up sequence: the sequence throws EHalt,
// the main window records the exit code, and the program leaves without entering
// the message loop.
#pragma once

#include <exception>

class EHalt : public std::exception {
public:
    explicit EHalt(int code) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "Program halted"; }
private:
    int code_;
};

[[noreturn]] inline void Halt(int exitCode) { throw EHalt(exitCode); }
