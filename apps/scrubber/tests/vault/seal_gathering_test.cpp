// Gathering a text to seal from pieces: the joined text, the limits over all open
// gatherings, and what giving up and clearing let go.
#include "vault/seal_gathering.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace scrubber {
namespace {

TEST(SealGathering, JoinsThePiecesInOrderAndClosesOnFinish) {
  SealGathering gathering(1024, 4);
  auto id = gathering.open({"/p/.tolvar-sanitizer/runs/r.enc.json", true});
  ASSERT_TRUE(id.ok());
  EXPECT_EQ(id->size(), 32u);
  for (const char* piece : {"{\"a\": ", "", "\"Mokoena \xc3\xa9\"", "}"}) ASSERT_TRUE(gathering.append(*id, piece).ok());
  EXPECT_EQ(gathering.held_bytes(), 19u);
  auto whole = gathering.finish(*id);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->text, "{\"a\": \"Mokoena \xc3\xa9\"}");
  EXPECT_EQ(whole->target.path, "/p/.tolvar-sanitizer/runs/r.enc.json");
  EXPECT_TRUE(whole->target.overwrite);
  EXPECT_EQ(gathering.open_count(), 0u);
  EXPECT_EQ(gathering.held_bytes(), 0u);
  // Finished once: a late piece or a second finish finds nothing.
  EXPECT_EQ(gathering.append(*id, "x").error(), kGatheringGone);
  EXPECT_EQ(gathering.finish(*id).error(), kGatheringGone);
}

TEST(SealGathering, KeepsGatheringsApartAndNamesEachAfresh) {
  SealGathering gathering(1024, 4);
  const std::string a = *gathering.open({"a", false});
  const std::string b = *gathering.open({"b", false});
  EXPECT_NE(a, b);
  ASSERT_TRUE(gathering.append(a, "one ").ok());
  ASSERT_TRUE(gathering.append(b, "two").ok());
  ASSERT_TRUE(gathering.append(a, "three").ok());
  EXPECT_EQ(gathering.finish(b)->text, "two");
  EXPECT_EQ(gathering.finish(a)->text, "one three");
  EXPECT_EQ(gathering.append("", "x").error(), kGatheringGone);
  EXPECT_EQ(gathering.append("not an identifier", "x").error(), kGatheringGone);
}

// The limit counts every open gathering's text: a piece that passes it gives its own
// gathering up and leaves the others as they were; a piece that reaches it exactly fits.
TEST(SealGathering, RefusesAPiecePastTheLimitOverAllGatherings) {
  const std::size_t mib = 1024u * 1024u;
  SealGathering gathering(2 * mib, 4);
  const std::string kept = *gathering.open({"kept", false});
  const std::string grown = *gathering.open({"grown", false});
  ASSERT_TRUE(gathering.append(kept, std::string(mib, 'k')).ok());
  ASSERT_TRUE(gathering.append(grown, std::string(mib - 1, 'g')).ok());
  EXPECT_EQ(gathering.append(grown, "gg").error(), "The text to seal is larger than the 2 MiB that can be sealed; nothing was written.");
  EXPECT_EQ(gathering.open_count(), 1u);
  EXPECT_EQ(gathering.held_bytes(), mib);
  EXPECT_EQ(gathering.append(grown, "g").error(), kGatheringGone);

  const std::string exact = *gathering.open({"exact", false});
  ASSERT_TRUE(gathering.append(exact, std::string(mib, 'e')).ok());
  EXPECT_EQ(gathering.held_bytes(), 2 * mib);
  EXPECT_EQ(gathering.finish(exact)->text.size(), mib);
  EXPECT_EQ(gathering.finish(kept)->text, std::string(mib, 'k'));
}

TEST(SealGathering, OpensOnlySoManyAtOnce) {
  SealGathering gathering(1024, 2);
  const std::string a = *gathering.open({"a", false});
  ASSERT_TRUE(gathering.open({"b", false}).ok());
  EXPECT_EQ(gathering.open({"c", false}).error(), kTooManyGatherings);
  gathering.give_up(a);
  EXPECT_TRUE(gathering.open({"c", false}).ok());
}

TEST(SealGathering, GivingUpAndClearingLetTheTextGo) {
  SealGathering gathering(1024, 4);
  const std::string a = *gathering.open({"a", false});
  const std::string b = *gathering.open({"b", false});
  ASSERT_TRUE(gathering.append(a, "aaaa").ok());
  ASSERT_TRUE(gathering.append(b, "bb").ok());
  gathering.give_up(a);
  gathering.give_up(a);  // already gone: no error
  EXPECT_EQ(gathering.held_bytes(), 2u);
  EXPECT_EQ(gathering.append(a, "x").error(), kGatheringGone);
  gathering.clear();
  EXPECT_EQ(gathering.open_count(), 0u);
  EXPECT_EQ(gathering.held_bytes(), 0u);
  EXPECT_EQ(gathering.finish(b).error(), kGatheringGone);
}

}  // namespace
}  // namespace scrubber
