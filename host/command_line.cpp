/*
 * Turns the arguments into a VtCommandLine, and writes the usage, help and version texts. Each
 * word either ends the options ("--"), is an operand (always refused), or is looked up in Options
 * and applied through that entry's function. Requested actions merge by rank, so their order on
 * the line does not matter. A wrong word only marks the command line for usage, and reading goes
 * on. The --replay and --verify conflict, and the switch from Play to Verify, are decided once
 * every word has been read.
 */
#include "host/command_line.h"

#include <string>
#include <utility>

#include "base/game_folders.h"
#include "base/state_file.h"

namespace {

using Action = VtCommandLine::Action;
using Problem = VtCommandLine::Problem;

constexpr const char* EndOfOptions = "--";

// One option: its long and short names, and for an option with a value what
// that value is (empty for an option without one).
struct OptionSpec {
  const char* name;
  const char* shortName;
  const char* valueIs;
  void (*apply)(VtCommandLine& line, const std::string& value);
};

// Help beats the version, which beats checking or playing; a wrong command
// line beats everything.
int Rank(Action action) {
  // Play and Verify share rank 0, and Usage outranks all, so "--help --version" keeps Help (2
  // beats 1).
  switch (action) {
    case Action::Play:
    case Action::Verify:
      return 0;
    case Action::Version:
      return 1;
    case Action::Help:
      return 2;
    case Action::Usage:
      return 3;
  }
  // Reached only for a value outside the enum.
  return 0;
}

void Ask(VtCommandLine& line, Action action) {
  // Strictly greater, so a later request of equal rank changes nothing, and nothing here can undo
  // Usage once Refuse has set it.
  if (Rank(action) > Rank(line.action)) line.action = action;
}

// An empty valueIs marks a flag; otherwise the text both says the option takes a value and names
// that value in error messages. The lambdas capture nothing, so they convert to plain function
// pointers and the table can be constexpr. Repeated --replay or --verify overwrite, so the last
// one wins.
constexpr OptionSpec Options[] = {
    {"--fullscreen", nullptr, "", [](VtCommandLine& line, const std::string&) { line.fullScreen = true; }},
    {"--windowed", nullptr, "", [](VtCommandLine& line, const std::string&) { line.fullScreen = false; }},
    {"--help", "-h", "", [](VtCommandLine& line, const std::string&) { Ask(line, Action::Help); }},
    {"--version", nullptr, "", [](VtCommandLine& line, const std::string&) { Ask(line, Action::Version); }},
    {"--replay", nullptr, "the file to watch",
     [](VtCommandLine& line, const std::string& file) { line.replayFile = file; }},
    {"--verify", nullptr, "the file to check",
     [](VtCommandLine& line, const std::string& file) { line.verifyFile = file; }},
};

const OptionSpec* Find(const std::string& name) {
  for (const OptionSpec& option : Options) {
    // Names must match exactly, so an abbreviation such as "--full" is an unknown option;
    // shortName is compared only when present.
    if (name == option.name || (option.shortName && name == option.shortName)) return &option;
  }
  return nullptr;
}


// What was wrong, in one line, naming the argument as the player typed it
// less control characters.
std::string Reason(Problem problem, const std::string& argument) {
  // Callers pass the bare option name for value problems, so the option is found and its valueIs
  // is used: "--replay" without a value gives "--replay needs the file to watch". An argument that
  // is not an option falls back to "a value".
  const OptionSpec* option = Find(argument);
  const std::string valueIs = option ? option->valueIs : "a value";
  const std::string wrong = vt_files_Printable(argument);
  switch (problem) {
    case Problem::MissingValue:
      return wrong + " needs " + valueIs;
    case Problem::EmptyValue:
      return wrong + " needs " + valueIs + ", not an empty name";
    case Problem::UnwantedValue:
      return wrong + " takes no value";
    case Problem::Operand:
      return "unexpected argument " + wrong;
    case Problem::Conflict:
      return "--replay and --verify cannot be used together";
    case Problem::UnknownOption:
    case Problem::None:
      break;
  }
  // UnknownOption and None end here, as does any value outside the enum.
  return "unknown option " + wrong;
}

// Only the first wrong argument is told.
void Refuse(VtCommandLine& line, Problem problem, const std::string& argument) {
  // Only the first problem is kept, and this is the only place that gives reason a value.
  if (line.action == Action::Usage) return;
  line.action = Action::Usage;
  line.problem = problem;
  line.wrong = argument;
  line.reason = Reason(problem, argument);
}

// A lone "-" is not an option, so it is refused as an operand.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Reads the option at argv[i] and its value, moving i past what it used.
void ReadOption(VtCommandLine& line, int argc, char** argv, int& i) {
  const std::string arg = argv[i];
  // Only words starting with "--" split at their first '=': "--replay=a=b" gives name "--replay"
  // and value "a=b", while "-h=x" stays whole and is unknown.
  const size_t equals = arg.rfind("--", 0) == 0 ? arg.find('=') : std::string::npos;
  const std::string name = arg.substr(0, equals);
  const OptionSpec* option = Find(name);
  // An unknown option is reported as the whole word, "=value" included; the errors below report
  // only the name.
  if (!option) return Refuse(line, Problem::UnknownOption, arg);
  const bool wantsValue = option->valueIs[0] != '\0';
  if (!wantsValue) {
    // "--help=" counts as an unwanted value even though the value after '=' is empty.
    if (equals != std::string::npos) return Refuse(line, Problem::UnwantedValue, name);
    return option->apply(line, "");
  }
  std::string value;
  if (equals != std::string::npos) {
    value = arg.substr(equals + 1);
  } else if (i + 1 < argc) {
    // Advancing i makes the caller's loop skip the consumed word: "--replay --help" watches a file
    // named "--help".
    value = argv[++i];  // any word, even one that looks like an option
  } else {
    return Refuse(line, Problem::MissingValue, name);
  }
  // Both "--replay=" and an empty next argument end up here.
  if (value.empty()) return Refuse(line, Problem::EmptyValue, name);
  option->apply(line, value);
}

}  // namespace

VtCommandLine vt_cli_Parse(int argc, char** argv) {
  VtCommandLine line;
  bool optionsEnded = false;
  // Starts at 1 to skip the program name; reading continues after a refusal, so later options
  // still set their fields.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Only the first "--" ends the options; a second one is refused as an operand.
    if (!optionsEnded && arg == EndOfOptions) {
      optionsEnded = true;
    } else if (optionsEnded || !IsOption(arg)) {
      Refuse(line, Problem::Operand, arg);
    } else {
      ReadOption(line, argc, argv, i);
    }
  }
  // Checked after every word, so the order of the two options does not matter; if an earlier
  // problem was recorded, Refuse keeps that one.
  if (!line.replayFile.empty() && !line.verifyFile.empty()) Refuse(line, Problem::Conflict, "--verify");
  // Only Play is replaced, so --help, --version or a usage error take precedence over --verify.
  if (!line.verifyFile.empty() && line.action == Action::Play) line.action = Action::Verify;
  return line;
}

std::string vt_cli_UsageError(const VtCommandLine& line) {
  // Empty when no reason was recorded; otherwise, for example, "brakkel: unexpected argument
  // foo\n".
  return line.reason ? "brakkel: " + *line.reason + "\n" : std::string();
}

std::string vt_cli_TryHelp() { return "Try 'brakkel --help' for more information.\n"; }

namespace {

// The text with its folders as this platform writes them: "{/}" the
// separator between folder names, "{user}" the installed game's user folder.
std::string WithFolders(std::string text) {
  const std::pair<std::string, std::string> names[] = {
      {"{/}", std::string(1, vt_folders_SeparatorHelp)},
      {"{user}", vt_folders_UserFolderHelp},
  };
  for (const auto& [name, folder] : names) {
    // The search resumes after the inserted folder text, so a folder that itself contains a
    // placeholder is not expanded again.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + folder.size())) {
      text.replace(at, name.size(), folder);
    }
  }
  return text;
}

}  // namespace

std::string vt_cli_Help(const VtProgramTexts& texts, const std::string& installedData) {
  // Only this paragraph, texts.keptFiles included, goes through WithFolders; the rest of the help
  // text is used as written.
  const std::string files = WithFolders(
      std::string("  and keeps its progress in {user}{/}.vantelstate") + vt_folders_UserStateDefaultHelp +
      ", whatever the\n"
      "  working folder holds. A game with no installed data (a build or an\n"
      "  unpacked copy) reads .{/}data and keeps its progress in\n"
      "  .{/}.vantelstate (a portable game).\n" +
      texts.keptFiles);
  return std::string("Usage: brakkel [--fullscreen | --windowed] [--replay FILE]\n"
                     "       brakkel --verify FILE\n"
                     "       brakkel -h | --help | --version\n"
                     "\n") +
         texts.summary +
         "\n"
         "Options:\n"
         "  --fullscreen   start in full screen at the desktop's size\n"
         "  --windowed     start in a 640 by 480 window (the default)\n"
         "  --replay FILE  watch a recorded game instead of playing; Escape or F4\n"
         "                 leaves, F11 switches full screen\n"
         "  --verify FILE  replay a recorded game without a window and print\n"
         "                 score=S level=L updates=N match=0|1\n"
         "  -h, --help     show this text and exit\n"
         "  --version      show the version and exit\n"
         "  A value may also follow its option after '=' (--replay=FILE);\n"
         "  '--' ends the options.\n"
         "\n"
         "Controls:\n" +
         texts.controls +
         "\n"
         "Files:\n"
         "  Installed, the game reads its data in\n"
         "  " + installedData + "\n" +
         files +
         "\n"
         "Exit status:\n"
         "  0    the game ended, a watched replay has run, or a checked one matched\n"
         "  1    no game data was found, or a checked replay differs\n"
         "  2    a wrong command line, a replay that cannot be read, or nothing\n"
         "       to check a replay with\n"
         "  255  no window system (no display), or a runtime error\n";
}

std::string vt_cli_Version() { return std::string("brakkel ") + BRAKKEL_VERSION + "\n"; }
