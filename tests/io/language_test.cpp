#include "io/language.h"

#include <gtest/gtest.h>

namespace tessvane {
namespace {

constexpr TLanguage D = TLanguage::Default, E = TLanguage::English;
const std::nullopt_t unset = std::nullopt;

// The environment as desktop programs read it: the first of LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG that is set and not empty decides.
TEST(Language, ChosenByTheEnvironment) {
  const struct {
    TLocaleVariables variables;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    TLanguage language;
  } cases[] = {
      {{unset, unset, unset, unset}, D},
      {{unset, unset, unset, "C"}, D},
      {{unset, unset, unset, "C.UTF-8"}, D},
      {{unset, unset, unset, "POSIX"}, D},
      {{unset, unset, unset, "en_US.UTF-8"}, E},
      {{unset, unset, unset, "en"}, E},
      {{unset, unset, unset, "en_GB@euro"}, E},
      {{unset, unset, unset, "cs_CZ.UTF-8"}, D},
      {{unset, unset, unset, "de_DE.UTF-8"}, D},
      {{unset, unset, unset, "english"}, D},
      // The order, and an empty variable counting as unset.
      {{unset, unset, "en_US.UTF-8", "cs_CZ.UTF-8"}, E},
      {{unset, unset, "C", "en_US.UTF-8"}, D},
      {{unset, "C", "en_US.UTF-8", "en_US.UTF-8"}, D},
      {{unset, "en_US.UTF-8", "C", "C"}, E},
      {{unset, "", "", "en_US.UTF-8"}, E},
      {{"", "", "", ""}, D},
      {{"en", "C", "C", "C"}, E},
      {{"cs", "en_US.UTF-8", unset, unset}, D},
      {{"", "en_US.UTF-8", unset, unset}, E},
      // LANGUAGE lists preferences: the first the program has texts in decides.
      {{"de:fr:en_GB:cs", unset, unset, "C"}, E},
      {{"de:cs:en", unset, unset, "C"}, D},
      {{"de:fr", unset, unset, "en_US.UTF-8"}, D},
      {{"::en", unset, unset, unset}, E},
  };
  for (const auto& c : cases) {
    const TLocaleVariables& v = c.variables;
    SCOPED_TRACE(v.Language.value_or("-") + " " + v.LcAll.value_or("-") + " " + v.LcMessages.value_or("-") +
                 " " + v.Lang.value_or("-"));
    EXPECT_EQ(LanguageFromEnvironment(v), c.language);
    EXPECT_EQ(ChooseLanguage("", v), c.language);
  }
}

TEST(Language, OptionOverridesTheEnvironment) {
  const TLocaleVariables english{unset, unset, unset, "en_US.UTF-8"}, none{};
  EXPECT_EQ(ChooseLanguage("en", none), E);
  EXPECT_EQ(ChooseLanguage("cs", english), D);
  EXPECT_EQ(ChooseLanguage("en_GB.UTF-8", none), E);
  EXPECT_EQ(LanguageFromOption("de"), std::nullopt);
  EXPECT_EQ(LanguageFromOption("C"), std::nullopt);
  EXPECT_EQ(LanguageFromOption(""), std::nullopt);
}

}  // namespace
}  // namespace tessvane
