#include "cli/Command.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "QuorvaneVersion.h"
#include "base/AppPaths.h"

namespace cli {

namespace {

constexpr char kProgram[] = "quorvane-cli";
constexpr size_t kLabelWidth = 28;  // a longer label puts its help on the next line
constexpr size_t kLineWidth = 100;

// The switch of every command, taken wherever it stands, and the help switch.
const Param kDataDir{"--data-dir", "DIR", "keep the application's files (credentials, product keys library) in DIR"};
const Param kHelp{"-h, --help", "", "show this help"};
const Param kVersion{"--version", "", "show the program's version"};

std::vector<Command>& Registry() {
  static std::vector<Command> commands;
  return commands;
}

std::string Label(const Param& p) { return p.value.empty() ? p.name : p.name + " " + p.value; }

std::string Joined(const Args& words, std::string_view separator = " ") {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : std::string(separator)) + word;
  return text;
}

size_t WordCount(const std::string& name) { return static_cast<size_t>(std::ranges::count(name, ' ')) + 1; }

bool NameMatches(const Command& command, const Args& args) {
  const size_t words = WordCount(command.name);
  return args.size() >= words &&
         Joined(Args(args.begin(), args.begin() + static_cast<std::ptrdiff_t>(words))) == command.name;
}

// The command named by the leading words of `args`; the longest name wins ("lab check" before "lab").
const Command* FindCommand(const Args& args) {
  const Command* best = nullptr;
  for (const Command& c : Commands())
    if (NameMatches(c, args) && (!best || WordCount(c.name) > WordCount(best->name))) best = &c;
  return best;
}

// The commands whose names begin with the word `group`, such as every "library ..." for "library".
std::vector<const Command*> CommandsIn(const std::string& group) {
  std::vector<const Command*> found;
  for (const Command& c : Commands())
    if (c.name.starts_with(group + " ")) found.push_back(&c);
  return found;
}

using Rows = std::vector<std::pair<std::string, std::string>>;

// The widest label of `rows` that still fits the label column.
size_t LabelWidth(const Rows& rows) {
  size_t width = 0;
  for (const auto& [label, text] : rows)
    if (label.size() <= kLabelWidth) width = std::max(width, label.size());
  return width;
}

// Two columns: labels, and what they mean wrapped at kLineWidth. A label wider than its
// column puts its text on the next line.
void PrintRows(std::ostream& out, const Rows& rows, size_t width) {
  const size_t column = 2 + width + 2;
  for (const auto& [label, text] : rows) {
    std::string line = "  " + label;
    if (line.size() + 2 > column) {
      out << line << "\n";
      line.clear();
    }
    line.resize(column, ' ');
    std::istringstream words(text);
    bool first = true;
    for (std::string word; words >> word; first = false) {
      if (!first && line.size() + 1 + word.size() > kLineWidth) {
        out << line << "\n";
        line = std::string(column, ' ');
      } else if (!first) {
        line += ' ';
      }
      line += word;
    }
    out << line << "\n";
  }
}

void PrintCommands(std::ostream& out, const std::vector<const Command*>& commands) {
  Rows rows;
  for (const Command* c : commands) rows.emplace_back(c->name, c->summary);
  PrintRows(out, rows, LabelWidth(rows));
}

void PrintHelp(std::ostream& out) {
  std::vector<const Command*> all;
  for (const Command& c : Commands()) all.push_back(&c);
  out << "Usage: " << kProgram << " [" << Label(kDataDir) << "] COMMAND [ARGUMENTS]\n"
      << "Audit the product keys and licence codes of Windows machines from a terminal\n\nCommands:\n";
  PrintCommands(out, all);
  out << "\nOptions:\n";
  const Rows options = {{Label(kDataDir), kDataDir.help}, {kHelp.name, kHelp.help}, {kVersion.name, kVersion.help}};
  PrintRows(out, options, LabelWidth(options));
  out << "\n'" << kProgram << " help COMMAND' or '" << kProgram
      << " COMMAND --help' shows the arguments and switches of one command.\n";
}

// "Usage:" with the arguments and the switches the command cannot do without, then the
// summary, every argument and switch with its help, and the notes.
void PrintCommandHelp(std::ostream& out, const Command& command) {
  Rows arguments, switches;
  std::string usage = std::string(kProgram) + " " + command.name;
  for (const Param& p : command.params)
    if (!p.IsArgument() && p.required) usage += " " + Label(p);
  if (std::ranges::any_of(command.params, [](const Param& p) { return !p.IsArgument() && !p.required; }))
    usage += " [OPTIONS]";
  for (const Param& p : command.params) {
    if (p.IsArgument()) usage += " " + p.name;
    (p.IsArgument() ? arguments : switches).emplace_back(Label(p), p.help);
  }
  switches.emplace_back(kHelp.name, kHelp.help);
  Rows all = arguments;
  all.insert(all.end(), switches.begin(), switches.end());
  const size_t width = LabelWidth(all);
  out << "Usage: " << usage << "\n" << command.summary << "\n";
  if (!arguments.empty()) {
    out << "\nArguments:\n";
    PrintRows(out, arguments, width);
  }
  out << "\nOptions:\n";
  PrintRows(out, switches, width);
  if (!command.notes.empty()) out << "\n" << command.notes << "\n";
}

int Usage(Io& io, const std::string& why) {
  io.err << kProgram << ": " << why << "\n";
  return kExitUsage;
}

// What to say when the first word names a group of commands but no command of it.
std::string GroupProblem(const std::string& group, const std::vector<const Command*>& commands) {
  Args words;
  for (const Command* c : commands) words.push_back(c->name.substr(group.size() + 1));
  return group + " needs one of: " + Joined(words, ", ") + " (see '" + kProgram + " help " + group + "')";
}

// "help", "help COMMAND" or "help GROUP".
int RunHelp(const Args& words, Io& io) {
  if (words.empty()) {
    PrintHelp(io.out);
    return kExitOk;
  }
  if (const Command* command = FindCommand(words); command && WordCount(command->name) == words.size()) {
    PrintCommandHelp(io.out, *command);
    return kExitOk;
  }
  if (const auto group = CommandsIn(words.front()); words.size() == 1 && !group.empty()) {
    PrintCommands(io.out, group);
    return kExitOk;
  }
  return Usage(io, "unknown command '" + Joined(words) + "' (see '" + kProgram + " help')");
}

int RunCommand(const Command& command, const Args& args, Io& io) {
  try {
    const ArgList list(command.params, args);
    if (list.HelpAsked()) {
      PrintCommandHelp(io.out, command);
      return kExitOk;
    }
    return command.run(list, io);
  } catch (const UsageError& e) {
    return Usage(io, e.what());
  } catch (const std::exception& e) {
    // A fault no command foresaw still ends with one line, not an abort.
    return Usage(io, std::string("failed: ") + e.what());
  }
}

// What a command printed must have arrived: a full disk or a closed pipe is a failure.
int CheckOutput(Io& io, int code) {
  if (io.out.flush()) return code;
  const std::string why = io.outProblem ? io.outProblem() : std::string();
  io.err << kProgram << ": cannot write standard output" << (why.empty() ? "" : ": " + why) << "\n";
  return kExitUsage;
}

// The command line taken apart and run: the command's exit code.
int Dispatch(const Args& given, Io& io) {
  // "--data-dir DIR" or "--data-dir=DIR", before or after the command's name.
  Args args;
  for (auto a = given.begin(); a != given.end(); ++a) {
    if (*a == kDataDir.name) {
      if (a + 1 == given.end()) return Usage(io, kDataDir.name + " needs a value");
      base::AppPaths::SetApplicationFolder(*++a);
    } else if (a->starts_with(kDataDir.name + "=")) {
      base::AppPaths::SetApplicationFolder(a->substr(kDataDir.name.size() + 1));
    } else {
      args.push_back(*a);
    }
  }
  if (args.empty()) return Usage(io, std::string("no command given (see '") + kProgram + " help')");
  if (args[0] == kVersion.name) {
    io.out << kProgram << " " << quorvane::kVersion << "\n";
    return kExitOk;
  }
  if (args[0] == "help" || args[0] == "--help" || args[0] == "-h")
    return RunHelp(Args(args.begin() + 1, args.end()), io);
  const Command* command = FindCommand(args);
  if (!command) {
    if (const auto group = CommandsIn(args[0]); !group.empty()) return Usage(io, GroupProblem(args[0], group));
    return Usage(io, "unknown command '" + args[0] + "' (see '" + kProgram + " help')");
  }
  return RunCommand(*command, Args(args.begin() + static_cast<std::ptrdiff_t>(WordCount(command->name)), args.end()),
                    io);
}

}  // namespace

void RegisterCommand(Command command) {
  auto& commands = Registry();
  commands.push_back(std::move(command));
  std::ranges::sort(commands, {}, &Command::name);
}

const std::vector<Command>& Commands() { return Registry(); }

int RunCli(const Args& args, Io& io) { return CheckOutput(io, Dispatch(args, io)); }

}  // namespace cli
