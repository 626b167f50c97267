#pragma once

#include "platform/machine.h"
#include "program/state.h"

namespace lablox {

// The program: its global state and the machine it runs on.
struct Program {
  explicit Program(Machine& machine) : m(machine) {}
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  Machine& m;
  State s;
};

// A stage of the program returns the stage that follows it; the trampoline runs them, so
// going from stage to stage never deepens the stack.
struct Next;
using StageFn = Next (*)(Program&);
struct Next {
  StageFn run = nullptr;
};

// Thrown from deep code to enter MenuLoop afresh: nothing of what was running resumes.
struct EnterMenuLoop {};

// Runs the program from its start-up until it ends (ProgramEnd leaves through here).
void RunProgram(Program& p);

}  // namespace lablox
