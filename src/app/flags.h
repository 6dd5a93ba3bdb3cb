#pragma once
// A command's flags as one table: each entry names the flag, the kind and range of its value and
// its help line, and both the parser and the usage text are made from it. Adding a flag is one
// entry:
//   Flag::Number("--matches", "K", "matches in a row (default 1)", o.matches, 1)
// Values are written "--name value" or "--name=value". `--help` (or `-h`) asks for the usage,
// and `--` ends the flags: every word after it is a positional argument as it stands.
#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/parse_number.h"

namespace flag_detail {
template <class T>
struct Unwrap {
  using type = T;
};
template <class T>
struct Unwrap<std::optional<T>> {
  using type = T;
};
template <class T>
std::string NumberText(T value) {
  char text[48];
  const auto result = ToChars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}
}  // namespace flag_detail

struct Flag {
  std::string name;       // "--level"
  std::string valueName;  // "N" in the usage; empty for a switch, which takes no value
  std::string help;       // '\n' continues the help on the next line, in the help column
  // Stores the value; false with what the flag takes ("a whole number from 0 to 7") when it
  // cannot. A switch is called with an empty value.
  std::function<bool(const std::string& value, std::string& takes)> set;

  // ---- Kinds of flag ----
  static Flag Switch(std::string name, std::string help, bool& target);
  // A value that must not be empty.
  static Flag Text(std::string name, std::string valueName, std::string help, std::string& target);
  // A value that may be given again: each one is appended, in the order given.
  static Flag Repeated(std::string name, std::string valueName, std::string help, std::vector<std::string>& target);
  // "WxH" with both sides from `minSide` to `maxSide`.
  static Flag Size(std::string name, std::string help, int& width, int& height, int minSide, int maxSide);

  // A number from `min` to `max` into `target` (a number or an optional one). With `aboveMin`
  // the value must be greater than `min`.
  template <class Target, class T = typename flag_detail::Unwrap<Target>::type>
  static Flag Number(std::string name, std::string valueName, std::string help, Target& target,
                     T min = std::numeric_limits<T>::lowest(), T max = std::numeric_limits<T>::max(),
                     bool aboveMin = false) {
    static_assert(std::is_arithmetic_v<T>);
    using flag_detail::NumberText;
    std::string takes = std::is_integral_v<T> ? "a whole number" : "a number";
    const bool bounded = max != std::numeric_limits<T>::max();
    const bool floored = min != std::numeric_limits<T>::lowest();
    if (aboveMin) {
      takes += " above " + NumberText(min) + (bounded ? ", at most " + NumberText(max) : "");
    } else if (floored && !bounded) {
      takes += " of at least " + NumberText(min);
    } else {
      takes += " from " + NumberText(min) + " to " + NumberText(max);
    }
    return {std::move(name), std::move(valueName), std::move(help),
            [&target, min, max, aboveMin, takes](const std::string& text, std::string& what) {
              T value{};
              // Written as negations so that NaN is out of every range.
              const bool ok =
                  ParseNumber(text, value) && !(value < min) && !(value > max) && !(aboveMin && !(value > min));
              if (!ok) {
                what = takes;
                return false;
              }
              target = value;
              return true;
            }};
  }

  // One of the named values: {{"controller", PlayerBuild::Controller}, {"drag", PlayerBuild::Drag}}.
  template <class Target, class T = typename flag_detail::Unwrap<Target>::type>
  static Flag Choice(std::string name, std::string help, Target& target,
                     std::vector<std::pair<std::string, T>> choices) {
    std::string valueName, takes;
    for (size_t i = 0; i < choices.size(); ++i) {
      valueName += (i ? "|" : "") + choices[i].first;
      takes += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + choices[i].first;
    }
    return {std::move(name), std::move(valueName), std::move(help),
            [&target, choices = std::move(choices), takes](const std::string& text, std::string& what) {
              for (const auto& [word, value] : choices) {
                if (word != text) continue;
                target = value;
                return true;
              }
              what = takes;
              return false;
            }};
  }
};

class FlagTable {
 public:
  // `synopsis` follows "usage: " ("crumble simulate [OPTIONS]"); `notes` is printed after the
  // flags as it stands (key lists, script syntax).
  FlagTable(std::string synopsis, std::vector<Flag> flags, std::string notes = "");

  enum class Outcome { Run, Help, Error };
  // Every word that looks like an option must be one of the table's; other words go to
  // `positional`, or are an error when it is null.
  Outcome Parse(const std::vector<std::string>& args, std::vector<std::string>* positional, std::string& error) const;

  // The flag of the table at args[i], if it is one: applied, with `i` past its value. Returns
  // false with `error` set when it is one but its value is missing or wrong; `matched` says
  // whether it was one of the table's.
  bool Take(const std::vector<std::string>& args, size_t& i, bool& matched, std::string& error) const;

  std::string Usage() const;

 private:
  std::string synopsis_;
  std::vector<Flag> flags_;
  std::string notes_;
};

// One row of a usage text: "  LEFT" and its help from column 27, filled to 80 columns (from the
// next line when LEFT leaves no room).
std::string UsageRow(const std::string& left, const std::string& help);

// Parses a command's arguments. Returns the exit code to stop with (0 after printing the usage
// for --help; 2 after printing the error and the usage to stderr), or nullopt to run the command.
std::optional<int> ParseCommandFlags(const char* command, const FlagTable& table, const std::vector<std::string>& args,
                                     std::vector<std::string>* positional = nullptr);

// Whether `word` is written as an option (`--name`, `-x`) rather than a value: "-5" and "-" are
// values.
bool LooksLikeOption(const std::string& word);
