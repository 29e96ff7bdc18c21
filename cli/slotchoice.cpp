/*
 * Turns the text of a slot option into a choice, a choice into slot numbers, and slot numbers back
 * into compact text. Parsing tries the keywords first and hands other text, item by item between
 * commas, to a reader that checks numbers against the permitted bounds. Keywords stay symbolic
 * until ChosenSlots resolves them against the bounds or the source's rows, so parsing needs no
 * drawing.
 */
#include "cli/slotchoice.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cli/report.h"

namespace tessaly::cli {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

class SpecReader {
 public:
  SpecReader(int first, int last, std::string_view option)
      : first_(first), last_(last), option_(option) {}

  int Number(std::string_view text) const {
    text = Trim(text);
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also moves past the digits of a number too big for int, so such a number passes
    // this test and is reported below as out of range. "12x" stops at the x and fails here.
    if (text.empty() || ec == std::errc::invalid_argument || end != text.data() + text.size()) {
      Fail("\"" + std::string(text) + "\" is not a slot number");
    }
    if (ec == std::errc::result_out_of_range || value < first_ || value > last_) {
      Fail("slot " + std::string(text) + " is out of range (" + std::to_string(first_) +
           " to " + std::to_string(last_) + ")");
    }
    return value;
  }

  // "17" or "20-25".
  void Item(std::string_view item, std::vector<int>& slots) const {
    item = Trim(item);
    // A leading minus is a sign (and then out of range), not a range.
    size_t dash = item.empty() ? std::string_view::npos : item.find('-', 1);
    if (dash == std::string_view::npos) {
      slots.push_back(Number(item));
      return;
    }
    // Number trims and bounds both ends, so "20 - 25" is accepted and the loop stays within first_
    // to last_. "20-" leaves an empty end, which Number refuses.
    int from = Number(item.substr(0, dash));
    int to = Number(item.substr(dash + 1));
    if (from > to) Fail("the range \"" + std::string(item) + "\" runs backwards");
    for (int s = from; s <= to; ++s) slots.push_back(s);
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw UsageError(std::string(option_) + ": " + what);
  }

 private:
  int first_, last_;
  // A view, not a copy: the option's text must outlive the reader.
  std::string_view option_;
};

}  // namespace

SlotChoice ParseSlotChoice(std::string_view text, int first, int last, std::string_view option) {
  SlotChoice choice;
  // Keywords are compared whole and in lower case: " ALL " counts as all, while "17,all" goes on
  // to the list and fails as not a slot number.
  const std::string word = Lower(Trim(text));
  if (word == "none") return choice;
  if (word == "all") {
    choice.kind = SlotChoice::Kind::All;
    return choice;
  }
  if (word == "used") {
    choice.kind = SlotChoice::Kind::Used;
    return choice;
  }
  SpecReader reader(first, last, option);
  if (word.empty()) reader.Fail("no slot given (all, used, none or numbers such as 17,20-25)");
  choice.kind = SlotChoice::Kind::List;
  std::string_view rest = text;
  while (true) {
    size_t comma = rest.find(',');
    reader.Item(rest.substr(0, comma), choice.slots);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  // unique removes only neighbouring repeats, so the sort must come first: "20-22,17,21" ends as
  // 17, 20, 21, 22.
  std::sort(choice.slots.begin(), choice.slots.end());
  choice.slots.erase(std::unique(choice.slots.begin(), choice.slots.end()), choice.slots.end());
  return choice;
}

std::vector<int> ChosenSlots(const SlotChoice& choice, int first, int last,
                             const std::vector<SlotRow>& rows) {
  std::vector<int> slots;
  switch (choice.kind) {
    case SlotChoice::Kind::None:
      break;
    case SlotChoice::Kind::All:
      for (int s = first; s <= last; ++s) slots.push_back(s);
      break;
    case SlotChoice::Kind::Used:
      for (const SlotRow& row : rows) {
        if (!IsUnusedRowText(row.Text)) slots.push_back(row.Slot);
      }
      break;
    case SlotChoice::Kind::List:
      slots = choice.slots;
      break;
  }
  return slots;
}

// Each pass takes the longest run of consecutive numbers, from i to j. The slots must be ascending
// without repeats: 20, 20, 21 would come out as "20,20-21".
std::string DescribeSlots(const std::vector<int>& slots) {
  if (slots.empty()) return "none";
  std::string text;
  for (size_t i = 0; i < slots.size();) {
    size_t j = i;
    while (j + 1 < slots.size() && slots[j + 1] == slots[j] + 1) ++j;
    if (!text.empty()) text += ",";
    text += std::to_string(slots[i]);
    if (j > i) text += "-" + std::to_string(slots[j]);
    i = j + 1;
  }
  return text;
}

}  // namespace tessaly::cli
