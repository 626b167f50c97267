#include "platform/machine.h"

namespace lablox {

Machine::Machine(const MachineParts& parts)
    : backend_(parts.backend),
      screen_(steps_),
      speaker_(
          steps_, [this] { return backend_.Now(); }, [this](double t) { WaitUntil(t); },
          parts.tone_sink),
      printer_(steps_, parts.printer_port, parts.output_tally ? *parts.output_tally : own_tally_,
               [this] { Show(); }),
      files_(steps_, parts.folder, parts.user_folder),
      random_(parts.random_seed),
      environment_(parts.command_tail, parts.closing_credits),
      address_book_(steps_, parts.address_store),
      transliteration_(parts.transliteration) {
  steps_.SetHook([this] { Boundary(); });
}

void Machine::Boundary() {
  if (steps_.InsideStep()) return;
  std::vector<Key> incoming;
  backend_.Poll(incoming);
  for (const Key& k : incoming) keyboard_.Accept(k);
  keyboard_.Dispatch();
}

void Machine::BeforeAnimationStep() {
  // Tones queued between two steps, with no wait between them, pace the animation; steps
  // with waits of their own are paced by those.
  const double queued = speaker_.QueueEnd();
  const bool with_tones = queued != queue_end_seen_ && !waited_;
  queue_end_seen_ = queued;
  waited_ = false;
  if (!with_tones) {
    Show(true);
    return;
  }
  // Steps that queue tones go at the pace of their tones: each waits for the tone before
  // it to start, so one is always queued ahead and they sound back to back. Frames show
  // the progress at up to 60 a second: a step waits a little more for its frame's turn
  // when that comes before the tones queued run out.
  Pass(speaker_.LastStart(), false);
  const double frame = backend_.NextFrameAt();
  if (frame < speaker_.QueueEnd()) Pass(frame, false);
  if (Now() >= frame) Show();
}

void Machine::Show(bool paced) {
  if (screen_.Generation() == presented_) return;
  presented_ = screen_.Generation();
  backend_.Present(screen_, paced);
}

std::optional<Key> Machine::InKey() {
  Boundary();
  return keyboard_.Take();
}

bool Machine::KeyWaiting() {
  Boundary();
  return keyboard_.HasKey();
}

Key Machine::ReadKey() {
  // The program asks the user something: whatever the user does next is a new attempt, so
  // a printer that gave up earlier is waited for once more. The labels of a run print
  // without asking, and so a stalled printer costs a run one wait, not one per step.
  printer_.Rearm();
  for (;;) {
    if (auto k = InKey()) return *k;
    Show();
    // The screen is up to date: a job printer may take its time now over what it holds.
    printer_.Waiting();
    waited_ = true;
    backend_.WaitUntil(kForever);
    // A function key pressed meanwhile (F8's feed at the alignment prompt, say) is an act
    // of the user's too.
    printer_.Rearm();
  }
}

void Machine::FlushKeys() {
  while (InKey()) {
  }
}

void Machine::WaitSeconds(double seconds) {
  WaitUntil(Now() + seconds);
}

void Machine::WaitUntil(double deadline) {
  Pass(deadline, true);
}

void Machine::Pass(double deadline, bool shown) {
  for (;;) {
    Boundary();
    if (Now() >= deadline) return;
    if (shown) {
      Show();
      waited_ = true;
    }
    backend_.WaitUntil(deadline);
  }
}

}  // namespace lablox
