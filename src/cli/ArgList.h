#pragma once
// A command's arguments and switches: each declared once, with its help text, as a Param;
// ArgList takes a command line apart by those declarations.
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cli {

using Args = std::vector<std::string>;

// Declares "--[no-]name": the switch "--name" and its opposite "--no-name".
inline constexpr std::string_view kTogglePrefix = "--[no-]";

// Bad arguments or unreadable input: the dispatcher prints "quorvane-cli: <what>" and exits 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One argument or switch of a command, as its help shows it.
//   {"HOST", "", "..."}                 an argument (a name without dashes)
//   {"--json", "", "..."}               a flag
//   {"--[no-]ping", "", "..."}          a toggle: --ping or --no-ping
//   {"--timeout", "MS", "..."}          a switch with a value: --timeout MS or --timeout=MS
struct Param {
  std::string name;
  std::string value;
  std::string help;
  bool required = false;  // a switch the command cannot do without: shown in the usage line

  bool IsArgument() const { return !name.starts_with('-'); }
  bool IsToggle() const { return name.starts_with(kTogglePrefix); }
};

// A command's arguments, taken apart by its declared Params. Asking for a name that is not
// declared is a fault of the command, not of its user: std::logic_error.
class ArgList {
 public:
  // Throws UsageError for an undeclared switch or a switch without its value. `params`
  // must outlive the ArgList.
  ArgList(const std::vector<Param>& params, const Args& args);

  // "--name" given?
  bool Flag(std::string_view name) const;
  // "--name" or "--no-name" (declared as "--[no-]name"): the last one given wins; nullopt when neither is.
  std::optional<bool> Toggle(std::string_view name) const;
  // The last "--name VALUE" or "--name=VALUE".
  std::optional<std::string> Option(std::string_view name) const;
  // Every "--name VALUE", in order.
  std::vector<std::string> Options(std::string_view name) const;
  // The switches of these names that were given, each with its value, in the order given
  // (for switches that apply to the one before them).
  std::vector<std::pair<std::string, std::string>> InOrder(std::initializer_list<std::string_view> names) const;
  // "--name N": a whole number from `low` to `high`, `fallback` when not given; anything
  // else throws UsageError "invalid --name value 'TEXT' (expected LOW to HIGH)".
  int Number(std::string_view name, int fallback, int low, int high) const;
  // The arguments that are not switches, in order.
  const Args& Positionals() const { return positionals_; }
  // "-h" or "--help" given.
  bool HelpAsked() const { return help_; }

 private:
  const Param& Declared(std::string_view name) const;

  const std::vector<Param>& params_;
  std::vector<std::pair<std::string, std::string>> switches_;  // declared name and value, in the order given
  Args positionals_;
  bool help_ = false;
};

}  // namespace cli
