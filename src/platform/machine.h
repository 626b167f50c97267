#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/address_book.h"
#include "platform/backend.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/random.h"
#include "platform/screen.h"
#include "platform/speaker.h"
#include "platform/steps.h"
#include "platform/transliteration.h"

namespace lablox {

struct MachineParts {
  Backend& backend;
  PrinterPort& printer_port;
  ToneSink& tone_sink;
  std::filesystem::path folder;  // where files are found
  std::string command_tail;
  std::uint64_t random_seed = 1;
  // Where the printer's steps are counted, when it must outlive the machine; else the
  // machine keeps its own.
  OutputTally* output_tally = nullptr;
  // Where a file not in folder is looked for next (the user's own folder), if anywhere.
  std::filesystem::path user_folder = {};
  // Where the address book is kept, if there is one this session.
  AddressStore* address_store = nullptr;
  // Quitting shows the closing credits; without them it ends at once.
  bool closing_credits = true;
  // What prints a character code page 437 lacks as its nearest letters, when asked for
  // (--transliterate); without it such a character is refused.
  const Transliteration* transliteration = nullptr;
};

// The PC the program runs on. Every operation of its services is one step; at each step
// boundary the machine presents the screen, takes in keys and runs trapped function keys.
class Machine {
 public:
  explicit Machine(const MachineParts& parts);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Keyboard& keyboard() { return keyboard_; }
  Speaker& speaker() { return speaker_; }
  Printer& printer() { return printer_; }
  Files& files() { return files_; }
  Environment& environment() { return environment_; }
  AddressBook& address_book() { return address_book_; }
  Steps& steps() { return steps_; }
  Backend& backend() { return backend_; }
  const Transliteration* transliteration() const { return transliteration_; }

  // Runs f as one step (a routine made of several raw screen accesses, say).
  template <class F>
  decltype(auto) Step(F&& f) {
    return steps_.Run(std::forward<F>(f));
  }

  // Runs f as one step of an animation (a wipe, a slide): what the step before it changed
  // is shown first, in a frame of its own, so that every step of it is seen.
  template <class F>
  decltype(auto) AnimationStep(F&& f) {
    BeforeAnimationStep();
    return steps_.Run(std::forward<F>(f));
  }

  // The keyboard, read without waiting: the oldest waiting key, if any.
  std::optional<Key> InKey();
  bool KeyWaiting();
  // Waits for a key (function keys keep working meanwhile) and returns it. A printer that
  // has stalled or failed is rearmed first (PrinterPort::Rearm).
  Key ReadKey();
  // Reads and drops every waiting key.
  void FlushKeys();

  // Waits on the machine's clock; function keys are serviced while it waits.
  double Now() { return backend_.Now(); }
  void WaitSeconds(double seconds);
  void WaitTicks(double ticks) { WaitSeconds(ticks / kTicksPerSecond); }
  void WaitUntil(double deadline);

  double RandomFraction() { return random_.Fraction(); }
  bool StartsMonochrome() const { return backend_.StartsMonochrome(); }
  LockKeys ReadLockKeys() { return backend_.ReadLockKeys(); }

  // The step boundary itself: take in input, dispatch function keys.
  void Boundary();

  // Shows what has changed on the screen since the last frame, if anything has. Changes
  // are gathered until the program waits (for a key, a tone, the clock) or an animation
  // step needs them seen.
  void Show(bool paced = false);

 private:
  void BeforeAnimationStep();
  // Lets the clock reach the deadline, function keys serviced; shown: as a wait of the
  // program's, which shows the screen first.
  void Pass(double deadline, bool shown);

  Backend& backend_;
  OutputTally own_tally_;
  Steps steps_;
  Screen screen_;
  Keyboard keyboard_;
  Speaker speaker_;
  Printer printer_;
  Files files_;
  Random random_;
  Environment environment_;
  AddressBook address_book_;
  const Transliteration* transliteration_;
  std::uint64_t presented_ = ~std::uint64_t{0};
  double queue_end_seen_ = 0;  // the speaker's queue end at the last animation step
  bool waited_ = false;        // the program has waited since the last animation step
};

}  // namespace lablox
