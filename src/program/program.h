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

// Errors: what comes from outside (the command line, the settings and sheets files, a
// printer target and its checks) is parsed and checked to a Result (platform/result.h),
// the value or the message that is said. Only two ends of this program are thrown, since
// they leave from any depth: ProgramEnd (platform/environment.h) and EnterMenuLoop below.
// Beside the program, the backends throw what fails in the middle of their work, where a
// result would have to pass through every caller: a write a printer port or page writer
// cannot make, a list that cannot be read on (ListError, ListUnreadable, ListStopped),
// a terminal that cannot be taken.

// Thrown from deep code to enter MenuLoop afresh: nothing of what was running resumes.
struct EnterMenuLoop {};

// Runs the program from its start-up until it ends (ProgramEnd leaves through here).
void RunProgram(Program& p);

}  // namespace lablox
