#include "platform/host/error.h"
#include <gtest/gtest.h>
TEST(Error, StandardText) { EXPECT_EQ(platform::Error(91).description(), QStringLiteral("Object variable or With block variable not set")); }
