/*
 * Writes a session as JSON lines and reads it back under strict checks. A RecordingWriter is used
 * in the order Open(), Tick() for the ticks, Finish(), because ReadRecording() takes the first
 * line as the header and accepts nothing after the end line. The writing helpers and the Read
 * functions use the same key names, so a key changed on one side must change on the other. A
 * failed check throws a Problem, which ReadRecording() turns into a message with the path and
 * line. PlayTicks() then hands the loaded ticks to a window loop.
 */
#include "app/recording/recording_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "content/assets.h"
#include "platform/core/log.h"
#include "platform/core/quoted.h"
#include "platform/core/regular_file.h"

namespace {
using nlohmann::json;
// 1: one line a drawn frame with its frame time (read no more: those frames do not map onto
// ticks); 2: one line a tick.
constexpr int kFormat = 2;

// FNV-1a, 64 bits.
struct Fingerprint {
  uint64_t hash = 0xcbf29ce484222325ULL;
  void Add(const char* bytes, size_t n) {
    // The cast to unsigned keeps a byte such as 0xFF from being sign-extended, which would flip
    // the upper bits of the hash too.
    for (size_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  }
  // The last read usually comes up short and fails, yet gcount() still holds its bytes: 100000
  // bytes arrive as 65536 and then 34464. The read after that yields 0 and ends the loop. A file
  // that cannot be opened adds nothing to the hash.
  void AddFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) Add(buffer, static_cast<size_t>(in.gcount()));
  }
};

json Pair(const Vector2& v) { return json::array({v.x, v.y}); }

// Stores the positions that are true, so {false, true, true} becomes [1, 2]. ReadIndices()
// reverses this.
template <size_t N>
json Indices(const std::array<bool, N>& flags) {
  json list = json::array();
  for (size_t i = 0; i < N; ++i) {
    if (flags[i]) list.push_back(i);
  }
  return list;
}

// Keys and pad buttons are stored as their enum numbers, so renumbering either enum changes what
// an existing recording means. `focused` is null when the optional is empty, which ReadEvents()
// turns back into an empty optional.
json EventsJson(const WindowEvents& e) {
  json pointerDowns = json::array(), pointerUps = json::array(), keys = json::array(), pads = json::array();
  for (const Vector2& at : e.pointerDowns) pointerDowns.push_back(Pair(at));
  for (const Vector2& at : e.pointerUps) pointerUps.push_back(Pair(at));
  for (KeyCode key : e.keysDown) keys.push_back(static_cast<int>(key));
  for (PadButton button : e.padButtonsDown) pads.push_back(static_cast<int>(button));
  return {{"quit", e.quit},
          {"focused", e.focused ? json(*e.focused) : json(nullptr)},
          {"keys_down", keys},
          {"pointer_downs", pointerDowns},
          {"pointer_ups", pointerUps},
          {"text", e.text},
          {"pad_down", pads},
          {"mouse_used", e.mouseUsed},
          {"hidden", e.hidden}};
}

// Besides what is held, this keeps the presses and releases since the last poll and the polled
// pointer, so that Restore() gets the whole state back and not just the current positions.
json InputJson(const ScriptedInput::State& s) {
  return {{"held", Indices(s.held)},
          {"pressed", Indices(s.pressedSincePoll)},
          {"released", Indices(s.releasedSincePoll)},
          {"pointer", Pair(s.pointer)},
          {"polled_pointer", Pair(s.polledPointer)},
          {"extra_delta", Pair(s.extraDelta)},
          {"scroll", Pair(s.scroll)},
          {"keys", Indices(s.keys)},
          {"keys_pressed", Indices(s.keyPressedSincePoll)},
          {"keys_released", Indices(s.keyReleasedSincePoll)},
          {"axes", s.axes},
          {"screen", Pair(s.screen)}};
}

json StoreJson(const std::map<std::string, PrefValue>& store) {
  json values = json::object();
  for (const auto& [key, value] : store) {
    values[key] = std::visit([](const auto& v) { return json(v); }, value);
    // Wraps the plain value as [type, value], so an int 5 becomes ["int", 5]. ReadHeader() needs
    // the type word to choose the variant's alternative, since a bare JSON number does not say
    // whether it was stored as int or float.
    values[key] = json::array({PrefTypeName(value), values[key]});
  }
  return values;
}

// Reading: every check throws a Problem naming what is wrong; the reader adds the file and line.
struct Problem {
  std::string what;
};

// Returns a reference into `object`, which must outlive it. The check comes first because indexing
// a const JSON object with an absent key is undefined.
const json& Field(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key)) throw Problem{std::string("\"") + key + "\" is missing"};
  return object[key];
}

// Every number a recording holds has bounds: a window side, a pointer's pixel, a stick's tilt.
constexpr float kMaxWindowSide = 16384.0f;
constexpr float kMaxPixel = 65536.0f;  // a pointer held outside the window, a scroll, a drag

// `value` as a message shows it: a number as written, anything else quoted.
std::string Shown(const json& value) { return value.is_number() ? value.dump() : Quoted(value.dump()); }

// The range is tested on the double, before narrowing, so a number too large for a float is
// refused and not converted. The negated form of the test would turn away a NaN as well. `what` is
// the name shown in the message.
float Float(const json& value, const char* what, float low, float high) {
  if (!value.is_number()) throw Problem{std::string(what) + " is not a number"};
  const double number = value.get<double>();
  if (!(number >= low && number <= high)) {
    throw Problem{Str(what, " holds ", Shown(value), ", not a number from ", low, " to ", high)};
  }
  return static_cast<float>(number);
}

bool Bool(const json& value, const char* what) {
  if (!value.is_boolean()) throw Problem{std::string(what) + " is not true or false"};
  return value.get<bool>();
}

Vector2 ReadPair(const json& value, const char* what, float low, float high) {
  if (!value.is_array() || value.size() != 2) throw Problem{std::string(what) + " is not a pair of numbers"};
  return {Float(value[0], what, low, high), Float(value[1], what, low, high)};
}

Vector2 ReadPixel(const json& value, const char* what) { return ReadPair(value, what, -kMaxPixel, kMaxPixel); }
Vector2 ReadSize(const json& value, const char* what) { return ReadPair(value, what, 0.0f, kMaxWindowSide); }

// Accepts 0 to count - 1. The test uses long long so that a number too big for int is refused
// before the narrowing; callers use the result as an array index or an enum value.
int Index(const json& value, int count, const char* what) {
  if (!value.is_number_integer() || value.get<long long>() < 0 || value.get<long long>() >= count) {
    throw Problem{std::string(what) + " holds " + Shown(value) + ", not a number from 0 to " +
                  std::to_string(count - 1)};
  }
  return value.get<int>();
}

// A repeated index sets the same flag again, so [1, 1, 3] reads like [1, 3]. An empty list leaves
// all flags false.
template <size_t N>
std::array<bool, N> ReadIndices(const json& value, const char* what) {
  if (!value.is_array()) throw Problem{std::string(what) + " is not a list"};
  std::array<bool, N> flags{};
  for (const json& i : value) flags[static_cast<size_t>(Index(i, static_cast<int>(N), what))] = true;
  return flags;
}

std::vector<Vector2> ReadPoints(const json& value, const char* what) {
  if (!value.is_array()) throw Problem{std::string(what) + " is not a list"};
  std::vector<Vector2> points;
  for (const json& p : value) points.push_back(ReadPixel(p, what));
  return points;
}

// Derived from the number of DpadRight, so a button numbered after it would be refused by
// ReadEvents() until this changes.
constexpr int kPadButtons = static_cast<int>(PadButton::DpadRight) + 1;

// The fields are all required: a missing one throws and is not given a default. Key and button
// numbers are range-checked by Index() before the cast to their enums.
WindowEvents ReadEvents(const json& e) {
  WindowEvents events;
  events.quit = Bool(Field(e, "quit"), "quit");
  const json& focused = Field(e, "focused");
  if (!focused.is_null()) events.focused = Bool(focused, "focused");
  const json& keys = Field(e, "keys_down");
  if (!keys.is_array()) throw Problem{"keys_down is not a list"};
  for (const json& k : keys) events.keysDown.push_back(static_cast<KeyCode>(Index(k, InputFrame::kKeys, "keys_down")));
  events.pointerDowns = ReadPoints(Field(e, "pointer_downs"), "pointer_downs");
  events.pointerUps = ReadPoints(Field(e, "pointer_ups"), "pointer_ups");
  const json& text = Field(e, "text");
  if (!text.is_string()) throw Problem{"text is not text"};
  events.text = text.get<std::string>();
  const json& pads = Field(e, "pad_down");
  if (!pads.is_array()) throw Problem{"pad_down is not a list"};
  for (const json& b : pads) events.padButtonsDown.push_back(static_cast<PadButton>(Index(b, kPadButtons, "pad_down")));
  events.mouseUsed = Bool(Field(e, "mouse_used"), "mouse_used");
  events.hidden = Bool(Field(e, "hidden"), "hidden");
  return events;
}

// Reads back what InputJson() wrote. The array sizes come from InputFrame, so an index beyond this
// build's buttons or keys is refused.
ScriptedInput::State ReadInput(const json& in) {
  ScriptedInput::State s;
  s.held = ReadIndices<InputFrame::kButtons>(Field(in, "held"), "held");
  s.pressedSincePoll = ReadIndices<InputFrame::kButtons>(Field(in, "pressed"), "pressed");
  s.releasedSincePoll = ReadIndices<InputFrame::kButtons>(Field(in, "released"), "released");
  s.pointer = ReadPixel(Field(in, "pointer"), "pointer");
  s.polledPointer = ReadPixel(Field(in, "polled_pointer"), "polled_pointer");
  s.extraDelta = ReadPixel(Field(in, "extra_delta"), "extra_delta");
  s.scroll = ReadPixel(Field(in, "scroll"), "scroll");
  s.keys = ReadIndices<InputFrame::kKeys>(Field(in, "keys"), "keys");
  s.keyPressedSincePoll = ReadIndices<InputFrame::kKeys>(Field(in, "keys_pressed"), "keys_pressed");
  s.keyReleasedSincePoll = ReadIndices<InputFrame::kKeys>(Field(in, "keys_released"), "keys_released");
  const json& axes = Field(in, "axes");
  if (!axes.is_object()) throw Problem{"axes is not an object"};
  // Axis names are taken as they come; the values must lie from -1 to 1.
  for (const auto& [name, value] : axes.items()) s.axes[name] = Float(value, "an axis", -1.0f, 1.0f);
  s.screen = ReadSize(Field(in, "screen"), "screen");
  return s;
}

// The format is settled before other fields are read, so an older recording gets a message about
// its format and not one about a missing field.
RecordingHeader ReadHeader(const json& h) {
  if (!h.is_object() || !h.contains("crumble_recording")) throw Problem{"not a crumble recording (no header)"};
  if (h["crumble_recording"] == 1) {
    throw Problem{"recorded by an older crumble, frame by frame: this one plays recordings of fixed ticks only"};
  }
  if (h["crumble_recording"] != kFormat) throw Problem{"a recording format this build does not read"};
  RecordingHeader header;
  const json& version = Field(h, "version");
  const json& build = Field(h, "build");
  const json& player = Field(h, "player");
  const json& seed = Field(h, "seed");
  if (!version.is_string() || !build.is_string()) throw Problem{"version or build is not text"};
  // The parser keeps non-negative whole numbers as unsigned, so seeds across the full uint64_t
  // range pass. The second half admits a non-negative number held as signed.
  if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0)) {
    throw Problem{"seed is not a whole number"};
  }
  if (player != "controller" && player != "drag") throw Problem{"player is not controller or drag"};
  header.version = version.get<std::string>();
  header.build = build.get<std::string>();
  header.seed = seed.get<uint64_t>();
  header.playerBuild = player == "drag" ? PlayerBuild::Drag : PlayerBuild::Controller;
  header.developerTools = Bool(Field(h, "dev_tools"), "dev_tools");
  const json& store = Field(h, "store");
  if (!store.is_object()) throw Problem{"store is not an object"};
  for (const auto& [key, entry] : store.items()) {
    if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string())
      throw Problem{"store: " + Quoted(key) + " is not [type, value]"};
    const std::string type = entry[0].get<std::string>();
    const json& value = entry[1];
    // The bounds are tested as long long before narrowing to int32_t: 3000000000 is refused, not
    // wrapped. An int entry written as 5.0 is refused too, while a float entry may be written as
    // 5.
    if (type == "int" && value.is_number_integer() && value.get<long long>() >= INT32_MIN && value.get<long long>() <= INT32_MAX) {
      header.store[key] = value.get<int32_t>();
    } else if (type == "float" && value.is_number() && std::abs(value.get<double>()) <= FLT_MAX) {
      header.store[key] = value.get<float>();
    } else if (type == "string" && value.is_string()) {
      header.store[key] = value.get<std::string>();
    } else {
      throw Problem{"store: " + Quoted(key) + " does not hold a value of its type"};
    }
  }
  return header;
}
}  // namespace

// Both arguments are captured by reference. `next` counts the ticks handed out, so after the run
// it equals the number of ticks if the recording was played through, and is smaller if the loop
// stopped early. At the end the lambda returns false and leaves `frame` and `input` as they were.
std::function<bool(WindowFrameInput&, ScriptedInput&)> PlayTicks(const Recording& recording, size_t& next) {
  return [&recording, &next](WindowFrameInput& frame, ScriptedInput& input) {
    if (next >= recording.ticks.size()) return false;
    frame = recording.ticks[next].window;
    input.Restore(recording.ticks[next].input);
    ++next;
    return true;
  };
}

std::string BuildFingerprint() {
  Fingerprint print;
  print.AddFile("/proc/self/exe");
  const std::filesystem::path assets = AssetPath("");
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // The error_code overloads make a missing or unreadable directory end the walk without an
  // exception from the iterator. The fingerprint then covers the files found up to there.
  for (auto it = std::filesystem::recursive_directory_iterator(assets, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file()) files.push_back(it->path());
  }
  // Directory order is unspecified, and the hash depends on order, so without the sort the same
  // build could get different fingerprints.
  std::sort(files.begin(), files.end());
  for (const auto& file : files) {
    const std::string name = std::filesystem::relative(file, assets).string();
    // The name is relative, so moving the assets directory does not change the result. The extra
    // byte is the string's terminating zero, which marks where the name stops and the contents
    // begin: "ab" with contents "c" differs from "a" with contents "bc".
    print.Add(name.data(), name.size() + 1);
    print.AddFile(file);
  }
  char text[20];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(print.hash));
  return text;
}

bool RecordingWriter::Open(const std::string& path, const RecordingHeader& header, std::string& error) {
  path_ = path;
  // Only a regular file is written over: a FIFO there would hold the open forever.
  const int probe = OpenRegularFile(path, O_WRONLY | O_CREAT, error);
  if (probe < 0) return false;
  // The probe just establishes that the path is a regular file that opens for writing, creating it
  // if needed. Old contents are dropped by the stream's own open below.
  close(probe);
  out_.open(path, std::ios::out | std::ios::trunc);
  if (!out_) {
    error = path + " cannot be written";
    return false;
  }
  const json line = {{"crumble_recording", kFormat},
                     {"version", header.version},
                     {"build", header.build},
                     {"seed", header.seed},
                     {"player", header.playerBuild == PlayerBuild::Drag ? "drag" : "controller"},
                     {"dev_tools", header.developerTools},
                     {"store", StoreJson(header.store)}};
  out_ << line.dump() << '\n';
  return true;
}

// Write errors are not reported here. The stream keeps its failed state, and Finish() reports it.
void RecordingWriter::Tick(const WindowFrameInput& window, const ScriptedInput& input) {
  const json line = {{"size", Pair(window.size)},
                     {"stick", Pair(window.stick)},
                     {"events", EventsJson(window.events)},
                     {"input", InputJson(input.state())}};
  out_ << line.dump() << '\n';
}

bool RecordingWriter::Finish(const nlohmann::json& end, std::string& error) {
  out_ << json{{"end", end}}.dump() << '\n';
  // Closing flushes the buffer, so a full disk may show up only now. Testing the stream afterwards
  // covers this and any earlier failed write.
  out_.close();
  if (!out_) error = path_ + " was not written in full";
  return static_cast<bool>(out_);
}

// Reads the whole file first, then goes through it line by line. On failure `recording` may hold
// the part read so far, so callers must not use it after false.
bool ReadRecording(const std::string& path, Recording& recording, std::string& error) {
  const std::optional<std::string> contents = ReadRegularFile(path, error);
  if (!contents) return false;
  std::istringstream in(*contents);
  recording = {};
  // Declared outside the try block so that both handlers can name the line.
  int lineNumber = 0;
  bool ended = false;
  try {
    for (std::string line; std::getline(in, line);) {
      ++lineNumber;
      if (ended) throw Problem{"a line after the end line"};
      json value;
      try {
        value = json::parse(line);
      } catch (const json::parse_error&) {
        throw Problem{lineNumber == 1 ? "not a crumble recording (not JSON)" : "not valid JSON (cut short or edited?)"};
      }
      // The first line is the header by position. Later lines are told apart by their "end" key;
      // one without it has to be a complete tick.
      if (lineNumber == 1) {
        recording.header = ReadHeader(value);
      } else if (value.is_object() && value.contains("end")) {
        recording.end = value["end"];
        // Of the end state just the hash is demanded here. EndStateText() copes with other fields
        // that are absent.
        if (!recording.end.is_object() || !recording.end.contains("state_hash")) throw Problem{"the end line holds no end state"};
        ended = true;
      } else {
        RecordedTick frame;
        frame.window.size = ReadSize(Field(value, "size"), "size");
        frame.window.stick = ReadPair(Field(value, "stick"), "stick", -1.0f, 1.0f);
        frame.window.events = ReadEvents(Field(value, "events"));
        frame.input = ReadInput(Field(value, "input"));
        recording.ticks.push_back(std::move(frame));
      }
    }
    if (lineNumber == 0) throw Problem{"empty: not a crumble recording"};
    if (!ended) {
      ++lineNumber;
      throw Problem{"the recording ends without its end line (cut short?)"};
    }
  } catch (const Problem& p) {
    error = path + ":" + std::to_string(lineNumber) + ": " + p.what;
    return false;
  } catch (const json::exception& e) {
    // Catches what the JSON library itself throws outside the parse step, so it too becomes an
    // error with path and line.
    error = path + ":" + std::to_string(lineNumber) + ": " + e.what();
    return false;
  }
  return true;
}
