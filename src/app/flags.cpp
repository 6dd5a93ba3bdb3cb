/*
 * Parses a command's words against a table of flags and builds the usage text from the same table.
 * Parse walks the words and offers each to Take, which finds the flag, gathers its value and calls
 * the flag's `set` to check and store it. Words that no flag claims become positional arguments or
 * errors. ParseCommandFlags wraps this for the commands, printing the usage or the error and
 * turning the outcome into an exit code.
 */
#include "app/flags.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {
constexpr size_t kHelpColumn = 27;
constexpr size_t kUsageWidth = 80;

bool IsHelp(const std::string& word) { return word == "--help" || word == "-h"; }
}  // namespace

// A digit or a dot after the dash marks a number, so "-5" and "-.5" are values. The cast is needed
// because isdigit is undefined for negative char values.
bool LooksLikeOption(const std::string& word) {
  return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1])) && word[1] != '.';
}

FlagTable::FlagTable(std::string synopsis, std::vector<Flag> flags, std::string notes)
    : synopsis_(std::move(synopsis)), flags_(std::move(flags)), notes_(std::move(notes)) {}

bool FlagTable::Take(const std::vector<std::string>& args, size_t& i, bool& matched, std::string& error) const {
  const std::string& word = args[i];
  for (const Flag& flag : flags_) {
    // The "=" is part of the prefix compared, so "--seeds=3" is not mistaken for a flag named
    // "--seed".
    const bool inlineValue = word.rfind(flag.name + "=", 0) == 0;
    matched = word == flag.name || inlineValue;
    if (!matched) continue;
    std::string value;
    if (flag.valueName.empty()) {
      if (inlineValue) {
        error = flag.name + " takes no value";
        return false;
      }
    } else if (inlineValue) {
      value = word.substr(flag.name.size() + 1);
    } else if (i + 1 < args.size()) {
      // Moves the caller's index onto the value, so that Parse's own increment then steps past it.
      // The next word is taken whatever it looks like, which lets "-5" through as a value.
      value = args[++i];
    }
    // Catches "--name=", an empty next word and a flag that ends the line, as all three leave
    // `value` empty.
    if (!flag.valueName.empty() && value.empty()) {
      error = flag.name + " needs a value";
      return false;
    }
    std::string takes;
    if (!flag.set(value, takes)) {
      error = flag.name + " takes " + takes + ", not \"" + value + "\"";
      return false;
    }
    return true;
  }
  // Not being in the table is no error here; Parse decides what the word is.
  matched = false;
  return true;
}

// Stops at the first word that settles the outcome: "--help --bogus" gives Help, while "--bogus
// --help" gives Error. Flags before that point have already written to their targets, and nothing
// is rolled back.
FlagTable::Outcome FlagTable::Parse(const std::vector<std::string>& args, std::vector<std::string>* positional,
                                    std::string& error) const {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    if (word == "--") {
      // A closing "--" with nothing after it is accepted even by a command that takes no
      // positional arguments.
      if (!positional && i + 1 < args.size()) {
        error = "unexpected \"" + args[i + 1] + "\"";
        return Outcome::Error;
      }
      if (positional)
        positional->insert(positional->end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
      return Outcome::Run;
    }
    if (IsHelp(word)) return Outcome::Help;
    bool matched = false;
    if (!Take(args, i, matched, error)) return Outcome::Error;
    if (matched) continue;
    if (LooksLikeOption(word)) {
      error = "unknown option \"" + word + "\"";
      return Outcome::Error;
    }
    if (!positional) {
      error = "unexpected \"" + word + "\"";
      return Outcome::Error;
    }
    positional->push_back(word);
  }
  return Outcome::Run;
}

std::string UsageRow(const std::string& left, const std::string& help) {
  std::string text = "  " + left;
  size_t used = text.size();
  // At least one space must separate the two columns. A `left` of 24 characters uses 26 columns
  // and still fits; one of 25 uses 27 and sends the help to the next line.
  if (used + 1 > kHelpColumn) {
    text += "\n";
    used = 0;
  }
  text += std::string(kHelpColumn - used, ' ');
  used = kHelpColumn;
  // The help's words filled up to the usage width (the tables' own line breaks count as spaces).
  bool lineEmpty = true;
  for (size_t at = help.find_first_not_of(" \n"); at != std::string::npos; at = help.find_first_not_of(" \n", at)) {
    // The last word has no separator after it, so npos is cut back to the end of the text.
    const size_t end = std::min(help.find_first_of(" \n", at), help.size());
    const size_t length = end - at;
    // The 1 is the space before the word: at column 70 a word of 9 letters just fits in 80, and
    // one of 10 wraps. A word too long for any line is not split, since an empty line takes it
    // whole.
    if (!lineEmpty && used + 1 + length > kUsageWidth) {
      text += "\n" + std::string(kHelpColumn, ' ');
      used = kHelpColumn;
      lineEmpty = true;
    }
    if (!lineEmpty) {
      text += ' ';
      ++used;
    }
    text.append(help, at, length);
    used += length;
    lineEmpty = false;
    at = end;
  }
  return text + "\n";
}

std::string FlagTable::Usage() const {
  std::string text = "usage: " + synopsis_ + "\n";
  for (const Flag& flag : flags_) {
    text += UsageRow(flag.valueName.empty() ? flag.name : flag.name + " " + flag.valueName, flag.help);
  }
  text += UsageRow("--help, -h", "this text");
  text += notes_;
  return text;
}

// Requested help goes to stdout; usage printed because of an error goes to stderr, which keeps it
// out of piped output.
std::optional<int> ParseCommandFlags(const char* command, const FlagTable& table, const std::vector<std::string>& args,
                                     std::vector<std::string>* positional) {
  std::string error;
  switch (table.Parse(args, positional, error)) {
    case FlagTable::Outcome::Run: return std::nullopt;
    case FlagTable::Outcome::Help: std::fputs(table.Usage().c_str(), stdout); return 0;
    case FlagTable::Outcome::Error: break;
  }
  std::fprintf(stderr, "crumble %s: %s\n\n%s", command, error.c_str(), table.Usage().c_str());
  return 2;
}

// This and the other kinds of flag capture `target` by reference, so the variable must outlive the
// table that holds the flag.
Flag Flag::Switch(std::string name, std::string help, bool& target) {
  return {std::move(name), "", std::move(help), [&target](const std::string&, std::string&) {
            target = true;
            return true;
          }};
}

Flag Flag::Text(std::string name, std::string valueName, std::string help, std::string& target) {
  return {std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value, std::string&) {
            target = value;
            return true;
          }};
}

Flag Flag::Repeated(std::string name, std::string valueName, std::string help, std::vector<std::string>& target) {
  return {std::move(name), std::move(valueName), std::move(help), [&target](const std::string& value, std::string&) {
            target.push_back(value);
            return true;
          }};
}

Flag Flag::Size(std::string name, std::string help, int& width, int& height, int minSide, int maxSide) {
  const std::string takes =
      "WxH with sides from " + flag_detail::NumberText(minSide) + " to " + flag_detail::NumberText(maxSide);
  return {std::move(name), "WxH", std::move(help),
          [&width, &height, minSide, maxSide, takes](const std::string& value, std::string& what) {
            // The allowed range is put into words once, when the flag is made, and handed out only
            // on a bad value, for Take to build its message.
            if (ParseSize(value, minSide, maxSide, width, height)) return true;
            what = takes;
            return false;
          }};
}
