#include <gtest/gtest.h>

#include "model/StatData.h"

namespace dalvora {
namespace {

TEST(StatData, placeholder) { StatData s; EXPECT_FALSE(s.IsData(1)); }

}  // namespace
}  // namespace dalvora
