/*
 * Turns chosen and least sizes into sizes to show, as plain arithmetic on integers that keeps
 * nothing between calls. ShareRoom hands surplus room to ShareExtra when the rest keeps its size;
 * otherwise it takes what is missing from the rest, then from the sized parts.
 */
#include "window/layout/chosensizes.h"

#include <algorithm>
#include <numeric>

namespace tessaly::window {
namespace {

// Adds `extra` to the sizes in proportion to their chosen sizes; the last part takes
// what rounding leaves, so that the sum is exact.
void ShareExtra(const std::vector<ChosenPart>& sized, int extra, std::vector<int>& sizes) {
  long long total = 0;
  for (const ChosenPart& p : sized) total += std::max(0, p.Chosen);
  int given = 0;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const bool last = i + 1 == sizes.size();
    // Choices of 100 and 200 with 10 extra get 3 and then 7. If no part has a positive choice, the
    // split is even, which also avoids dividing by zero.
    const int share = last ? extra - given
                      : total > 0
                          ? static_cast<int>(extra * static_cast<long long>(std::max(0, sized[i].Chosen)) / total)
                          : extra / static_cast<int>(sizes.size());
    sizes[i] += share;
    given += share;
  }
}

}  // namespace

SharedRoom ShareRoom(const std::vector<ChosenPart>& sized, ChosenPart rest,
                     bool rest_keeps_its_size, int room) {
  SharedRoom shared;
  for (const ChosenPart& p : sized) shared.Sized.push_back(p.Chosen);
  const int chosen = std::accumulate(shared.Sized.begin(), shared.Sized.end(), 0);
  if (rest_keeps_its_size && room >= chosen + rest.Chosen) {
    shared.Rest = rest.Chosen;
    if (!sized.empty()) ShareExtra(sized, room - chosen - rest.Chosen, shared.Sized);
    return shared;
  }
  const int rest_wanted = rest_keeps_its_size ? rest.Chosen : std::max(rest.Least, room - chosen);
  // Zero or less means that everything fits. With room 250, one part of 100 and a rest whose least
  // is 200, 50 are missing and the part gives them all.
  int missing = chosen + rest_wanted - room;
  shared.Rest = rest_wanted;
  if (missing > 0) {
    const int given = std::min(missing, std::max(0, shared.Rest - rest.Least));
    shared.Rest -= given;
    missing -= given;
  }
  for (size_t i = 0; i < sized.size() && missing > 0; ++i) {
    const int given = std::min(missing, std::max(0, shared.Sized[i] - sized[i].Least));
    shared.Sized[i] -= given;
    missing -= given;
  }
  return shared;
}

}  // namespace tessaly::window
