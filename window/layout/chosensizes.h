// How the parts of a column or a row share its room. The user chooses sizes with the
// splitters (and the settings file brings them back); the window's size only lends
// room or takes it back, so that shrinking the window and growing it again gives back
// exactly what the user chose, and what is kept at close is that choice.
#pragma once

#include <vector>

namespace tessaly::window {

struct ChosenPart {
  int Chosen = 0;  // the size the user chose
  int Least = 0;   // never less (unless the room itself is less)
};

// Where the room is shared out: the parts a splitter resizes ("sized"), in the order
// they give way, and the part that fills the rest ("rest").
struct SharedRoom {
  std::vector<int> Sized;
  int Rest = 0;
};

// Shares `room` between the sized parts and the rest.
// - Less room than the choices: the rest gives way first down to its least, then the
//   sized parts in order, each down to its least.
// - More room: when `rest_keeps_its_size`, the rest stays at its chosen size and the
//   sized parts share the extra in proportion to their chosen sizes (the two drawing
//   columns of a maximised window, not the command column between them); otherwise
//   the rest takes it all (the line-type list below the colour list).
SharedRoom ShareRoom(const std::vector<ChosenPart>& sized, ChosenPart rest,
                     bool rest_keeps_its_size, int room);

}  // namespace tessaly::window
