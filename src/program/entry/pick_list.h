#pragma once

#include <optional>
#include <string_view>

#include "platform/address_book.h"
#include "program/program.h"

namespace lablox {

// The address book's pick list over the form's panel: the entries whose Name, Company or
// City contain the text, most printed and most recent first. Up, Down, PgUp, PgDn, Home and
// End move, typing and Backspace change the text, Del removes an entry once the user says
// Y, Enter picks one and Esc picks none. Afterwards the screen, the cursor and the colours
// are as they were.
std::optional<BookAddress> PickAddress(Program& p, std::string_view text);

}  // namespace lablox
