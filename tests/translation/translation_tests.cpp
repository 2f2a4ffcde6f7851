#include "platform/translation.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/cp437.hpp"

namespace problemas {
namespace {

class TranslationTest : public ::testing::Test {
 protected:
  ~TranslationTest() override { SetLanguage(kOriginalLanguage); }
};

constexpr std::string_view kKeypadLine = "       para uma casa vazia. As casas têm os números do teclado numérico:";
constexpr std::string_view kKeypadLineCp437 =
    "       para uma casa vazia. As casas têm os números do teclado numérico:"_cp437;
constexpr std::string_view kKeypadLineEnglish =
    "       to an empty square. The squares are numbered as on the numeric keypad:";

TEST_F(TranslationTest, PortugueseIsTheOriginalTextItself) {
  EXPECT_EQ(CurrentLanguage(), "pt");
  const std::string_view shown = Translate(kKeypadLineCp437);
  // The very bytes given: the default path copies and changes nothing.
  EXPECT_EQ(shown.data(), kKeypadLineCp437.data());
  EXPECT_EQ(Translate("PRIME UMA TECLA #"), "PRIME UMA TECLA #");
}

TEST_F(TranslationTest, EnglishFindsATextInTheFormTheProgramHoldsIt) {
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(CurrentLanguage(), "en");
  // As the screen holds it (code page 437) and as the narration does (UTF-8).
  EXPECT_EQ(Translate(kKeypadLineCp437), kKeypadLineEnglish);
  EXPECT_EQ(TranslateSpoken(kKeypadLine), kKeypadLineEnglish);
  EXPECT_EQ(Translate("PRIME UMA TECLA #"), "PRESS A KEY #");
  // A text no catalogue has stays as it is.
  EXPECT_EQ(Translate("TEXTO NOVO"), "TEXTO NOVO");
  // The same letter in another context is another text.
  EXPECT_EQ(TranslateIn("answer", "S"), "Y");
  EXPECT_EQ(Translate("S"), "S");
}

TEST_F(TranslationTest, AnUnknownLanguageIsRefusedAndChangesNothing) {
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_FALSE(SetLanguage("xx"));
  EXPECT_FALSE(SetLanguage(""));
  EXPECT_EQ(CurrentLanguage(), "en");
  ASSERT_TRUE(SetLanguage("pt"));
  EXPECT_EQ(Translate("PRIME UMA TECLA #"), "PRIME UMA TECLA #");
}

TEST_F(TranslationTest, TranslateToIgnoresTheCurrentLanguage) {
  EXPECT_EQ(TranslateTo("en", kKeypadLineCp437), kKeypadLineEnglish);
  ASSERT_TRUE(SetLanguage("en"));
  EXPECT_EQ(TranslateTo("pt", kKeypadLineCp437), kKeypadLineCp437);
}

TEST_F(TranslationTest, AnswersFollowTheLanguage) {
  struct Case {
    std::string_view language;
    std::string_view yes;
    std::string_view no;
    std::string_view neither;
  };
  for (const Case& c : {Case{"pt", "Ss", "Nn", "YyAj 0"}, Case{"en", "Yy", "Nn", "SsAj 0"}}) {
    SCOPED_TRACE(std::string(c.language));
    ASSERT_TRUE(SetLanguage(c.language));
    for (char key : c.yes) EXPECT_TRUE(IsYesKey(static_cast<std::uint8_t>(key))) << key;
    for (char key : c.no) EXPECT_TRUE(IsNoKey(static_cast<std::uint8_t>(key))) << key;
    for (char key : c.neither) {
      EXPECT_FALSE(IsYesKey(static_cast<std::uint8_t>(key))) << key;
      EXPECT_FALSE(IsNoKey(static_cast<std::uint8_t>(key))) << key;
    }
    EXPECT_EQ(YesKey(), c.yes.substr(0, 1));
  }
}

TEST(Fill, PutsEachValueWhereItsNumberStands) {
  EXPECT_EQ(Fill("de {1} para {2}", {"7", "2"}), "de 7 para 2");
  // A translation may move them or use one twice.
  EXPECT_EQ(Fill("{2} from {1}, {2} again", {"7", "2"}), "2 from 7, 2 again");
  // A number with no value, or what only looks like one, stays as written.
  EXPECT_EQ(Fill("{3} {0} {x} {1", {"a", "b"}), "{3} {0} {x} {1");
  EXPECT_EQ(Fill("", {"a"}), "");
  EXPECT_EQ(Fill("{1}", {}), "{1}");
}

}  // namespace
}  // namespace problemas
