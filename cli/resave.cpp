// tessaly-cli resave IN OUT [--version V]: reads a drawing whole and writes it again,
// at its own version or at another one.
#include <charconv>
#include <optional>

#include "cli/commands.h"
#include "cli/session.h"
#include "jww/loadsave.h"
#include "text/platform.h"

namespace tessaly::cli {
namespace {

std::optional<int32_t> ParseInteger(std::string_view text) {
  int32_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "420" as the file stores it, or "4.20" / "4.2" as the user reads it.
int32_t ParseVersion(const std::string& text) {
  std::optional<int32_t> version;
  const size_t dot = text.find('.');
  if (dot == std::string::npos) {
    version = ParseInteger(text);
  } else {
    std::string fraction = text.substr(dot + 1);
    std::optional<int32_t> whole = ParseInteger(std::string_view(text).substr(0, dot));
    if (fraction.size() == 1) fraction += "0";
    std::optional<int32_t> hundredths =
        fraction.size() == 2 && fraction[0] != '-' && fraction[0] != '+' ? ParseInteger(fraction)
                                                                         : std::nullopt;
    if (whole && hundredths && *whole >= 0 && *whole <= 20000000) {
      version = *whole * 100 + *hundredths;
    }
  }
  if (!version) {
    throw UsageError("--version: \"" + text + "\" is not a version such as 420 or 4.20");
  }
  if (*version < kOldestReadableVersion || *version > kNewestWritableVersion) {
    throw UsageError("--version: " + text + " is not a version from " +
                     VersionText(kOldestReadableVersion) + " to " +
                     VersionText(kNewestWritableVersion) + " (such as 420 or 4.20)");
  }
  return *version;
}

}  // namespace

int RunResave(const ResaveOptions& options, Console& console) {
  std::optional<int32_t> version;
  if (!options.version.empty()) version = ParseVersion(options.version);
  Outcome outcome(console);
  ImageSession session;
  TJwwData doc;
  if (!session.Load(doc, options.in, true)) {
    outcome.FileFailed(options.in, doc.LastFailure());
    return outcome.ExitStatus();
  }
  const std::string damage = DamageError(doc);
  if (!damage.empty()) {
    // Written over itself, a damaged drawing would lose for good what was not read;
    // written elsewhere, the original stays, so the copy is made with a warning.
    if (SameFile(options.in, options.out)) {  // by another path or a second name too
      outcome.FileFailed(options.in, damage);
      return outcome.ExitStatus();
    }
    PrintError(console, options.in + ": warning: " + damage + "; " + options.out +
                            " holds only what was read");
  }
  const int32_t target = version.value_or(doc.Header.Version);
  if (!doc.Save(options.out, target)) {
    outcome.FileFailed(options.out, doc.LastFailure());
    return outcome.ExitStatus();
  }
  console.out << ShownText(options.in) << ": saved as " << ShownText(options.out) << " (version "
              << VersionText(target) << ")\n";
  return outcome.ExitStatus();
}

}  // namespace tessaly::cli
