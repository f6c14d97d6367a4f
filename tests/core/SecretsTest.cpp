#include <gtest/gtest.h>

#include <string_view>

// Written by the build from words with quotes, backslashes and a tab in them.
#include "core/Secrets.h"

namespace {

TEST(Secrets, EveryCharacterOfABuiltInWordComesThrough) {
  EXPECT_EQ(bempo::secret::kRevealWord, std::string_view(R"(K"E\WA)"));
  EXPECT_EQ(bempo::secret::kMessageCode, std::string_view(R"("31\\8257")"));
  EXPECT_EQ(bempo::secret::kRevealCode, std::string_view("\\x41\\n\t@BEMPO_REVEAL_WORD@"));
}

}  // namespace
