#include "headless_fixture.hpp"

namespace problemas::testing {
namespace {

using PcTargetsTest = HeadlessTest;

TEST_F(PcTargetsTest, TargetsAreOfferedOnlyWhileTheirReadWaits) {
  const PointerTarget targets[] = {{{3, 0, 3, 79}, "1"}, {{4, 0, 4, 9}, std::string("\0H", 2)}};
  hw.keys.Click(3, 5).Click(4, 5).Click(9, 9).Type("x").Click(7, 7);
  EXPECT_EQ(pc.ReadCommandKey(targets), '1');
  EXPECT_TRUE(hw.keys.OfferedTargets().empty());  // busy between reads
  EXPECT_EQ(pc.ReadCommandKey(targets), 'D');     // an extended key, and no click between its two bytes
  EXPECT_EQ(pc.ReadCommandKey(), 'x');            // no targets: the click on (9, 9) types nothing
  pc.WaitKey();                                   // anywhere is the space bar
  EXPECT_EQ(hw.keys.BytesRead(), 5u);
  EXPECT_EQ(hw.keys.ClicksReached(), 4u);
  EXPECT_EQ(hw.keys.ClicksOnTargets(), 3u);
  EXPECT_TRUE(hw.keys.OfferedTargets().empty());
}

}  // namespace
}  // namespace problemas::testing
