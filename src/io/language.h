// Which language the program speaks: --lang if given, else the environment as
// desktop programs read it. English where English is asked for; the texts the
// program has always shown (TLanguage::Default) for anything else, and when
// nothing is set. A pure function of its inputs, so it is tested by tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/error.h"

namespace tessvane {

// The variables in the order they are asked; an unset one is nullopt.
struct TLocaleVariables {
  std::optional<std::string> Language, LcAll, LcMessages, Lang;
};

TLocaleVariables ReadLocaleVariables();

// "en" or "cs", or a locale name of either language ("en_GB.UTF-8"); nullopt
// for any other value, which the command line refuses.
std::optional<TLanguage> LanguageFromOption(std::string_view Value);

// The first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not empty
// decides. LANGUAGE is a list "fr:en:cs" of preferences: its first entry in a
// language the program has decides, and with none the default stays. "C",
// "POSIX" and every language but English keep the default.
TLanguage LanguageFromEnvironment(const TLocaleVariables& Variables);

// Option is the value of --lang, empty when it is not given.
TLanguage ChooseLanguage(std::string_view Option, const TLocaleVariables& Variables);

}  // namespace tessvane
