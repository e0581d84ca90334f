/*
 * Splits argv in one pass into the renderer's request and the toolkit's arguments, stopping at the
 * first error. An argument with two dashes fills a flag or a string of the TRenderRequest through
 * the option tables. One with a single dash is checked against kToolkitOptions and copied into
 * ToolkitArgs with its value, and anything else fails. After the pass, CheckWhole applies the
 * rules that need the whole line.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <string_view>

#include "io/language.h"

namespace {

using namespace tessvane;

// How a toolkit option takes its value: none, the next argument, or after "=".
enum class TToolkitValue { None, Next, NextOrEquals, Equals };

struct TToolkitOption {
  const char* Name;
  TToolkitValue Value;
};

// The options QGuiApplication and QApplication document (Qt 6, on X11).
constexpr TToolkitOption kToolkitOptions[] = {
    {"-platform", TToolkitValue::Next},        {"-platformpluginpath", TToolkitValue::Next},
    {"-platformtheme", TToolkitValue::Next},   {"-plugin", TToolkitValue::Next},
    {"-qwindowgeometry", TToolkitValue::Next}, {"-qwindowicon", TToolkitValue::Next},
    {"-qwindowtitle", TToolkitValue::Next},    {"-session", TToolkitValue::Next},
    {"-display", TToolkitValue::Next},         {"-geometry", TToolkitValue::Next},
    {"-style", TToolkitValue::NextOrEquals},   {"-stylesheet", TToolkitValue::NextOrEquals},
    {"-qmljsdebugger", TToolkitValue::Equals}, {"-reverse", TToolkitValue::None},
    {"-widgetcount", TToolkitValue::None},
};

// The toolkit's option Name, spelt with or without "=VALUE" as the toolkit reads it.
const TToolkitOption* FindToolkitOption(std::string_view name, bool equals) {
  // With equals set, a match needs an option that takes "=VALUE"; otherwise it needs one that
  // takes the next argument or none. So "-style=Fusion" is found, while "-reverse=1" and a bare
  // "-qmljsdebugger" are not and become unknown options.
  for (const TToolkitOption& o : kToolkitOptions) {
    if (name != o.Name) continue;
    const bool next = o.Value == TToolkitValue::Next || o.Value == TToolkitValue::NextOrEquals;
    const bool joined = o.Value == TToolkitValue::Equals || o.Value == TToolkitValue::NextOrEquals;
    if (equals ? joined : next || o.Value == TToolkitValue::None) return &o;
  }
  return nullptr;
}

// Where the value of the renderer's valued option Name goes; nullptr for any other name.
std::string* ValueOf(TRenderRequest& request, std::string_view name) {
  // Valued options come from two tables: the renderer's own, and the panel's text inputs, whose
  // member pointers lead into request.Texts.
  for (const TRenderOption& o : kRenderOptions)
    if (name == o.Name) return &(request.*o.Value);
  for (const TPanelInput& input : kPanelInputs)
    if (name == input.Flag) return &(request.Texts.*input.Text);
  return nullptr;
}

bool* FlagOf(TRenderRequest& request, std::string_view name) {
  for (const TRenderFlag& f : kRenderFlags)
    if (name == f.Name) return &(request.*f.Value);
  return nullptr;
}

class TParser {
 public:
  TParser(int argc, char** argv) : argc_(argc), argv_(argv) { line_.ToolkitArgs.push_back(argv[0]); }

  TCommandLine Parse() {
    // The loop also ends once Fail sets Error. TakeOwn and TakeToolkit advance i_ themselves when
    // they consume the next argument as a value.
    for (i_ = 1; i_ < argc_ && line_.Error.empty(); ++i_) {
      const std::string_view arg = argv_[i_];
      // A lone "-" has size 1, so it is an unexpected argument rather than a toolkit option.
      if (arg.starts_with("--"))
        TakeOwn(arg);
      else if (arg.size() > 1 && arg[0] == '-')
        TakeToolkit(arg);
      else
        Fail("unexpected argument " + std::string(arg));
    }
    if (line_.Error.empty()) CheckWhole();
    return std::move(line_);
  }

 private:
  void TakeOwn(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    const std::string_view name = arg.substr(0, eq);
    bool* flag = FlagOf(line_.Request, name);
    std::string* value = ValueOf(line_.Request, name);
    if (flag == nullptr && value == nullptr) return Fail("unknown option " + std::string(name));
    if (Given(name)) return Fail(std::string(name) + " given twice");
    given_.push_back(name);
    // A flag can only become true. A valued option takes the text after the first "=", so
    // "--x1=a=b" gives "a=b"; otherwise it takes the next argument whatever it starts with.
    if (flag != nullptr) {
      if (eq != std::string_view::npos) return Fail(std::string(name) + " takes no value");
      *flag = true;
    } else if (eq != std::string_view::npos) {
      *value = arg.substr(eq + 1);
    } else if (i_ + 1 < argc_) {
      *value = argv_[++i_];
    } else {
      Fail(std::string(name) + " needs a value");
    }
  }

  // Passed on as given, with the next argument when that is its value.
  void TakeToolkit(std::string_view arg) {
    const std::size_t eq = arg.find('=');
    const bool equals = eq != std::string_view::npos;
    const TToolkitOption* option = FindToolkitOption(arg.substr(0, eq), equals);
    if (option == nullptr) return Fail("unknown option " + std::string(arg));
    line_.ToolkitArgs.push_back(argv_[i_]);
    // Only the exact spelling "-platform" counts; it lets main open the windows without a display
    // variable set.
    line_.ToolkitPlatformGiven |= arg == "-platform";
    // A joined value or a valueless option is already complete in argv_[i_].
    if (equals || option->Value == TToolkitValue::None) return;
    if (i_ + 1 >= argc_) return Fail(std::string(arg) + " needs a value");
    line_.ToolkitArgs.push_back(argv_[++i_]);
  }

  void CheckWhole() {
    TRenderRequest& r = line_.Request;
    // Y2Given tells the renderer whether to derive y2 from the other texts.
    r.Y2Given = Given(PanelInput(&TPanelTexts::Y2).Flag);
    // The language is checked before --help and --version return, so a bad --lang fails even
    // alongside them.
    if (Given(kLang) && !LanguageFromOption(r.Language))
      return Fail("--lang takes en or cs, not " + (r.Language.empty() ? "an empty value" : r.Language));
    if (r.Help || r.Version) return;
    for (const char* file : {"--render", "--pdf", "--svg"})
      if (Given(file) && ValueOf(r, file)->empty()) return Fail(std::string(file) + " needs a file name");
    // A drawing accepts every option. Without one, only --lang may remain, since help and version
    // have returned above.
    if (r.Draws()) return;
    // The language is the windows' too; every other option draws.
    for (std::string_view name : given_)
      if (name != kLang) return Fail(std::string(name) + " needs --render OUT.png");
  }

  static constexpr std::string_view kLang = "--lang";

  bool Given(std::string_view name) const {
    return std::find(given_.begin(), given_.end(), name) != given_.end();
  }
  void Fail(std::string why) { line_.Error = std::move(why); }

  int argc_;
  char** argv_;
  int i_ = 1;
  std::vector<std::string_view> given_;
  TCommandLine line_;
};

}  // namespace

TCommandLine ParseCommandLine(int argc, char** argv) { return TParser(argc, argv).Parse(); }
