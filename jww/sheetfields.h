// The fields of a slot record one by one, as text: what a slot sheet holds in its
// columns and how its cells are read back. The keys are those of the JSON listings
// ("screenColor", "segment3").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "jww/jwwtype.h"

namespace tessaly {

// One field of a slot: its key and its value as text. Colours read "RGB(255,0,0)" (an
// int32 beyond 24 bits as its number), the line pattern "0xC3C3C3C3", the name in
// UTF-8, doubles in the shortest form that reads back to the same value.
struct FieldText {
  std::string_view Key;
  std::string Text;
};

// The keys in the order the records hold the fields, name first.
const std::vector<std::string_view>& ColorFieldKeys();
const std::vector<std::string_view>& LineTypeFieldKeys();

std::vector<FieldText> FieldTexts(const TEntJwwColorExNo& slot);
std::vector<FieldText> FieldTexts(const TEntJwwLineTypeExNo& slot);

// Sets one field from its text (the forms above; a colour may also be a plain number,
// the pattern a decimal number). The name is taken as Unicode text. Empty on success,
// otherwise why the text is refused ("12.5 is not a whole number",
// "RGB(300,0,0): 300 is out of range (0 to 255)").
std::string SetField(TEntJwwColorExNo& slot, std::string_view key, std::string_view text);
std::string SetField(TEntJwwLineTypeExNo& slot, std::string_view key, std::string_view text);

}  // namespace tessaly
