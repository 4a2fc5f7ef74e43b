#include "cli/ArgList.h"

#include <algorithm>
#include <charconv>

namespace cli {

namespace {

// The declared switch that `name` ("--x", or "--no-x" for a toggle) stands for.
const Param* FindSwitch(const std::vector<Param>& params, std::string_view name, bool& negated) {
  for (const Param& p : params) {
    if (!p.IsToggle()) {
      if (p.name == name && !p.IsArgument()) return &p;
      continue;
    }
    const std::string stem = p.name.substr(kTogglePrefix.size());
    if (name == "--" + stem || name == "--no-" + stem) {
      negated = name.starts_with("--no-");
      return &p;
    }
  }
  return nullptr;
}

}  // namespace

ArgList::ArgList(const std::vector<Param>& params, const Args& args) : params_(params) {
  std::optional<std::string> problem;  // the first; "--help" beside it still shows the help
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      help_ = true;
      continue;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      positionals_.push_back(arg);
      continue;
    }
    // "--name=VALUE" names its switch before the "=": a value given where none belongs stays unshown.
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    bool negated = false;
    const Param* param = FindSwitch(params, name, negated);
    if (!param) {
      problem = problem.value_or("unknown option " + name);
    } else if (param->value.empty()) {
      if (equals != std::string::npos) problem = problem.value_or(name + " takes no value");
      switches_.emplace_back(param->name, negated ? "" : "yes");
    } else if (equals != std::string::npos) {
      switches_.emplace_back(param->name, arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      switches_.emplace_back(param->name, args[++i]);
    } else {
      problem = problem.value_or(name + " needs a value");
    }
  }
  if (problem && !help_) throw UsageError(*problem);
}

const Param& ArgList::Declared(std::string_view name) const {
  for (const Param& p : params_)
    if (p.name == name) return p;
  throw std::logic_error("the command reads the undeclared switch " + std::string(name));
}

bool ArgList::Flag(std::string_view name) const { return Option(name).has_value(); }

std::optional<bool> ArgList::Toggle(std::string_view name) const {
  if (!Declared(name).IsToggle()) throw std::logic_error(std::string(name) + " is not a toggle");
  const auto value = Option(name);
  if (!value) return std::nullopt;
  return !value->empty();
}

std::optional<std::string> ArgList::Option(std::string_view name) const {
  auto all = Options(name);
  if (all.empty()) return std::nullopt;
  return all.back();
}

std::vector<std::string> ArgList::Options(std::string_view name) const {
  Declared(name);
  std::vector<std::string> values;
  for (const auto& [given, value] : switches_)
    if (given == name) values.push_back(value);
  return values;
}

std::vector<std::pair<std::string, std::string>> ArgList::InOrder(std::initializer_list<std::string_view> names) const {
  for (const auto name : names) Declared(name);
  std::vector<std::pair<std::string, std::string>> given;
  for (const auto& entry : switches_)
    if (std::find(names.begin(), names.end(), entry.first) != names.end()) given.push_back(entry);
  return given;
}

int ArgList::Number(std::string_view name, int fallback, int low, int high) const {
  const auto text = Option(name);
  if (!text) return fallback;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc{} || end != text->data() + text->size() || value < low || value > high)
    throw UsageError("invalid " + std::string(name) + " value '" + *text + "' (expected " + std::to_string(low) +
                     " to " + std::to_string(high) + ")");
  return value;
}

}  // namespace cli
