/*
 * Builds a three-level frame chain across two process ids to check lookup by id and the climb to
 * the top frame.
 */
#include "content/public/browser/render_frame_host.h"

#include <memory>

#include "gtest/gtest.h"
#include "url/gurl.h"

namespace content {
namespace {

TEST(RenderFrameHostTest, LookupByIdAndOutermostFrame) {
  const url::Origin top = url::Origin::Create(GURL("https://top.example/"));
  auto main = std::make_unique<RenderFrameHost>(
      nullptr, GlobalRenderFrameHostId(1, 1), nullptr, top);
  auto fenced = std::make_unique<RenderFrameHost>(
      nullptr, GlobalRenderFrameHostId(1, 2), main.get(),
      url::Origin::Create(GURL("https://fenced.example/")));
  auto inner = std::make_unique<RenderFrameHost>(
      nullptr, GlobalRenderFrameHostId(2, 1), fenced.get(), url::Origin());
  // Ids {1, 2} and {2, 1} hold the same numbers swapped, so a lookup that ignored their order
  // would fail here.
  EXPECT_EQ(RenderFrameHost::FromID({1, 2}), fenced.get());
  EXPECT_EQ(inner->GetOutermostMainFrame(), main.get());
  EXPECT_EQ(main->GetOutermostMainFrame(), main.get());

  // The innermost frame goes first because a parent must outlive its children.
  inner.reset();
  EXPECT_EQ(RenderFrameHost::FromID({2, 1}), nullptr);
  EXPECT_EQ(RenderFrameHost::FromID({1, 1}), main.get());
}

}  // namespace
}  // namespace content
