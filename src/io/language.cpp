/*
 * Chooses the language the program speaks, from the value of --lang or the locale variables.
 * Reading the environment is kept apart from deciding, so the deciding functions depend only on
 * their arguments. Known maps a locale name's language part to English or to the default.
 * LanguageFromOption is Known as it stands, and LanguageFromEnvironment applies it to LANGUAGE's
 * entries or to the first other variable that is set.
 */
#include "io/language.h"

#include <cstdlib>

namespace tessvane {

namespace {

// The language part of a locale name: "en" of "en_US.UTF-8@euro".
std::string_view LanguagePart(std::string_view name) { return name.substr(0, name.find_first_of("_.@")); }

// The languages the program has texts in; nullopt for any other.
std::optional<TLanguage> Known(std::string_view locale) {
  // "C" and "POSIX" contain no separator and stay whole, so they match neither language and give
  // nullopt.
  const std::string_view language = LanguagePart(locale);
  if (language == "en") return TLanguage::English;
  if (language == "cs") return TLanguage::Default;
  return std::nullopt;
}

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

TLocaleVariables ReadLocaleVariables() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::optional<TLanguage> LanguageFromOption(std::string_view Value) { return Known(Value); }

TLanguage LanguageFromEnvironment(const TLocaleVariables& Variables) {
  auto set = [](const std::optional<std::string>& v) { return v.has_value() && !v->empty(); };
  // A set LANGUAGE decides alone, and the other variables are never read: "fr:en" gives English,
  // "fr:de" the default. An empty entry, as in "fr::en", gives an empty part, which Known skips.
  if (set(Variables.Language)) {
    std::string_view list = *Variables.Language;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      if (const auto known = Known(list.substr(0, colon))) return *known;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return TLanguage::Default;
  }
  // Only the first set variable is asked, even when it names no known language: LC_ALL "C" with
  // LANG "en_US" gives the default.
  for (const auto* v : {&Variables.LcAll, &Variables.LcMessages, &Variables.Lang})
    if (set(*v)) return Known(**v).value_or(TLanguage::Default);
  return TLanguage::Default;
}

TLanguage ChooseLanguage(std::string_view Option, const TLocaleVariables& Variables) {
  // An option of an unknown language is not refused here; it falls back to the environment.
  if (!Option.empty())
    if (const auto chosen = LanguageFromOption(Option)) return *chosen;
  return LanguageFromEnvironment(Variables);
}

}  // namespace tessvane
